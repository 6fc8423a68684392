#pragma once

#include <QString>

class QScrollArea;
class QWidget;

namespace tessra {

class ContentUnavailableView;
class TessraAppModel;
class TessraGlassActionButton;

/// What the home and manager pages build alike.
namespace PluginPageParts {

/// A borderless vertical scroll area over `content` that lets the window's backdrop show through.
[[nodiscard]] QScrollArea* makeScrollArea(QWidget* content, QWidget* parent);

/// The toolbar's update-all button: shown while the model lists updates, disabled while
/// any plug-in is busy, and starting the model's update of every compatible one.
[[nodiscard]] TessraGlassActionButton* makeUpdateAllButton(TessraAppModel& model, QWidget* parent);

/// The empty state of a page with nothing to list, `height` high, whose one button
/// (the text of `actionKey`) switches the window to the market.
[[nodiscard]] ContentUnavailableView* makeMarketEmptyState(TessraAppModel& model, const char* titleKey,
                                                           const QString& systemImage, const char* descriptionKey,
                                                           const char* actionKey, int height, QWidget* parent);

} // namespace PluginPageParts
} // namespace tessra
