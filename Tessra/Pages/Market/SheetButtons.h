#pragma once

#include <QString>

class QAbstractButton;

/// The buttons of the market's sheets, in the large control size. The kit's buttons
/// react to no key but their own shortcut, so neither Return nor Space presses one
/// that was not given that key.
namespace tessra::SheetButtons {

/// The bordered Cancel button, pressed by Escape.
[[nodiscard]] QAbstractButton* cancel();
/// A bordered button with a symbol.
[[nodiscard]] QAbstractButton* bordered(const QString& title, const QString& systemImage);
/// The prominent (accent) button with a symbol.
[[nodiscard]] QAbstractButton* prominent(const QString& title, const QString& systemImage);

} // namespace tessra::SheetButtons
