#pragma once

#include <QProxyStyle>

namespace tessra {

/// The kit's application style over the platform's own: every scroll bar of the
/// program is a thin capsule thumb on a clear track, without arrow buttons, in the
/// scheme's text colour (light and dark). Everything else is the base style's.
/// Main thread only.
class TessraStyle final : public QProxyStyle {
    Q_OBJECT

public:
    /// Width of a vertical scroll bar (height of a horizontal one), in pixels.
    static constexpr int kScrollBarExtent = 10;
    /// Space between the thumb and the bar's edges across its length.
    static constexpr int kThumbInset = 2;
    /// The shortest thumb, so a long page still has one to grab.
    static constexpr int kMinimumThumbLength = 32;

    TessraStyle();

    /// Makes the kit's style the application's (once; a later call keeps it).
    static void install();

    [[nodiscard]] int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                                  const QWidget* widget = nullptr) const override;
    [[nodiscard]] QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};

} // namespace tessra
