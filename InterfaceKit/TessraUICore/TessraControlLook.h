#pragma once

#include <QPalette>
#include <QtGlobal>

#include <functional>

class QAbstractButton;
class QPainter;
class QPainterPath;
class QWidget;

/// What every kit button shares: it takes Tab focus and shows it with a ring, Space
/// presses the focused one, Return and Enter never do (only a default or shortcut the
/// window names), and it dims as a whole when disabled.
namespace tessra::TessraControlLook {

/// Opacity of a disabled text button; the round icon button dims further.
constexpr qreal kDisabledOpacity = 0.45;
constexpr qreal kDisabledIconOpacity = 0.35;
/// Opacity of a button's content while it is held down.
constexpr qreal kPressedOpacity = 0.7;

/// Width of the focus ring, drawn inside the button's outline.
constexpr qreal kFocusRingWidth = 2;

/// Whether kit buttons made from now on take Tab focus (the default). A program whose
/// window keeps the keyboard on one field (the launcher) turns it off before it builds
/// its window; its buttons then take no focus at all.
void setButtonsTakeFocus(bool takeFocus) noexcept;
[[nodiscard]] bool buttonsTakeFocus() noexcept;

/// Tab focus (or none, see `setButtonsTakeFocus`), hover events on, repaints on scheme changes.
void prepareButton(QAbstractButton* button);

/// Whether `key` is one that would press a default button (Return, Enter); the kit's
/// buttons leave these keys to their window.
[[nodiscard]] bool isDefaultButtonKey(int key) noexcept;

/// `base` made the palette of a push button drawn in the accent colour (a sheet's main
/// action): white text on the accent; disabled, a pale accent with faded text, so a
/// button that cannot be pressed never looks like one that can.
[[nodiscard]] QPalette prominentButtonPalette(QPalette base);

/// Draws the focus ring along `outline` in the accent colour.
void paintFocusRing(QPainter& painter, const QPainterPath& outline);

/// The opacity of a button's label: dimmer while the button is down.
[[nodiscard]] qreal contentOpacity(const QAbstractButton& button);

/// Runs `paint` for `widget`; when the widget is disabled it paints into a layer
/// first and lays the layer down at `disabledOpacity`, so the control dims as a
/// whole instead of layer by layer.
void paintDimmingWhenDisabled(QWidget& widget, qreal disabledOpacity, const std::function<void(QPainter&)>& paint);

} // namespace tessra::TessraControlLook
