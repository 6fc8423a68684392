#pragma once

#include "Tessra/Window/WindowHooks.h"
#include "Tessra/Window/WindowPages.h"
#include "Tessra/Window/WindowSheets.h"

class QWidget;

namespace tessra {

class RootView;

/// What the program's main window shows: the pages and sheets that exist (placeholders
/// for the rest) and hooks over the model's account and update work and the shell's
/// pending deep link. Main thread only.
namespace StandardWindowContent {

[[nodiscard]] WindowHooks hooks();
[[nodiscard]] WindowPages pages();
[[nodiscard]] WindowSheets sheets();
/// The root view over the real model with all of the above, as a child of `parent`.
[[nodiscard]] RootView* makeRootView(QWidget* parent);

} // namespace StandardWindowContent

} // namespace tessra
