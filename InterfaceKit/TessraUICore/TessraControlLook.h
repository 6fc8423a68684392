#pragma once

#include <QtGlobal>

#include <functional>

class QAbstractButton;
class QPainter;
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

/// Whether `key` is one that would press a focused or default button (Space,
/// Select, Return, Enter); the kit's buttons ignore these keys.
[[nodiscard]] bool isActivationKey(int key) noexcept;

/// The opacity of a button's label: dimmer while the button is down.
[[nodiscard]] qreal contentOpacity(const QAbstractButton& button);

/// Runs `paint` for `widget`; when the widget is disabled it paints into a layer
/// first and lays the layer down at `disabledOpacity`, so the control dims as a
/// whole instead of layer by layer.
void paintDimmingWhenDisabled(QWidget& widget, qreal disabledOpacity, const std::function<void(QPainter&)>& paint);

} // namespace tessra::TessraControlLook
