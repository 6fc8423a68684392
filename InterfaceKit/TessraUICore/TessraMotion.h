#pragma once

#include <QEasingCurve>

#include <chrono>

/// Durations and curves of the kit's animations.
namespace tessra::TessraMotion {

using std::chrono::milliseconds;

/// Appearance of a toast: a quick, barely overshooting spring.
constexpr milliseconds kSpring{320};
inline QEasingCurve springCurve()
{
    QEasingCurve curve(QEasingCurve::OutBack);
    curve.setOvershoot(0.6);
    return curve;
}

/// Disappearance of a toast.
constexpr milliseconds kDismiss{180};
/// The hover wash of an interactive glass surface, and a segment's selection.
constexpr milliseconds kHover{150};
/// A segment's hover tint.
constexpr milliseconds kSegmentHover{120};

inline QEasingCurve easeOut() { return QEasingCurve::OutCubic; }
inline QEasingCurve easeInOut() { return QEasingCurve::InOutQuad; }

} // namespace tessra::TessraMotion
