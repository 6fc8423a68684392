#pragma once

#include "TessraBuiltins/SystemInfo/SystemInfoSnapshot.h"

#include <functional>

class QWidget;

/// The three cards of the system information page, built from one snapshot.
namespace tessra::SystemInfoCards {

/// The machine's picture (or the placeholder), its name and model, and the chip, cores
/// and memory.
[[nodiscard]] QWidget* hero(const SystemInfoSnapshot& snapshot, QWidget* parent);

/// Storage, memory, uptime and, with a battery level, battery tiles; clicking the
/// storage tile runs `openStorageCleaner`.
[[nodiscard]] QWidget* overview(const SystemInfoSnapshot& snapshot, const std::function<void()>& openStorageCleaner,
                                QWidget* parent);

/// The system, device, network and display groups of labelled, selectable rows.
[[nodiscard]] QWidget* details(const SystemInfoSnapshot& snapshot, QWidget* parent);

} // namespace tessra::SystemInfoCards
