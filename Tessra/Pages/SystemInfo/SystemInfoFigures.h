#pragma once

#include "TessraBuiltins/SystemInfo/SystemInfoSnapshot.h"

#include <optional>
#include <string>

/// The numbers the system information page derives from a snapshot.
namespace tessra::SystemInfoFigures {

/// Used ÷ total disk space, 0 without a total, at most 1; drives the storage bar.
[[nodiscard]] double storageFraction(const SystemInfoSnapshot& snapshot);
/// Used ÷ installed memory, at most 1; none without a used count or installed memory.
[[nodiscard]] std::optional<double> memoryFraction(const SystemInfoSnapshot& snapshot);

/// The storage percent: used × 100 ÷ total in whole numbers, truncated, at most 100 (in
/// integers, so 29 of 100 bytes reads 29 and never 28).
[[nodiscard]] int storagePercent(const SystemInfoSnapshot& snapshot);
/// The memory percent the same way; none when there is no memory fraction.
[[nodiscard]] std::optional<int> memoryPercent(const SystemInfoSnapshot& snapshot);

/// The battery's symbol: the charging one whatever the level, else by the level.
[[nodiscard]] std::string batterySymbol(int percent, std::optional<bool> charging);

/// `fraction` within 0 … 1; NaN counts 0.
[[nodiscard]] double clamped(double fraction);

} // namespace tessra::SystemInfoFigures
