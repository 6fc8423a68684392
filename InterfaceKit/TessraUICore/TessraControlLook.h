#pragma once

#include <QtGlobal>

class QAbstractButton;
class QWidget;

/// What every kit button shares: it is triggered only by the pointer or its own
/// shortcut, and it dims as a whole when disabled.
namespace tessra::TessraControlLook {

/// Opacity of a disabled text button; the round icon button dims further.
constexpr qreal kDisabledOpacity = 0.45;
constexpr qreal kDisabledIconOpacity = 0.35;
/// Opacity of a button's content while it is held down.
constexpr qreal kPressedOpacity = 0.7;

/// No keyboard focus (Space does nothing), hover events on, repaints on scheme changes.
void prepareButton(QAbstractButton* button);

/// The opacity to paint `widget` at: `disabledOpacity` when disabled, else 1.
[[nodiscard]] qreal opacity(const QWidget& widget, qreal disabledOpacity);
/// As `opacity`, and dimmer while the button is down.
[[nodiscard]] qreal contentOpacity(const QAbstractButton& button, qreal disabledOpacity);

} // namespace tessra::TessraControlLook
