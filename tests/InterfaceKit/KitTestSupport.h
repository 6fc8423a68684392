#pragma once

// Shared by the interface kit's test programs: the offscreen QApplication (from
// tests/Support), grabs of widgets as images, and screenshots saved into the build tree.

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraStyle.h"

#include "tests/Support/OffscreenApplication.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace tessra::test {

/// Each test starts in the light scheme and leaves it so.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override { TessraAppearance::shared().setScheme(TessraColorScheme::light); }
    void TearDown() override { TessraAppearance::shared().setScheme(TessraColorScheme::light); }
};

/// Lays `widget` out at `size` (or its own size hint) and grabs it. A child widget
/// grabs on a transparent background, so pixels outside its shapes have alpha 0.
inline QImage grabImage(QWidget& widget, QSize size = {})
{
    widget.ensurePolished();
    if (widget.layout())
        widget.layout()->activate();
    widget.resize(size.isValid() ? size : widget.sizeHint());
    if (widget.layout())
        widget.layout()->activate();
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

/// A plain parent for a widget under test, so that the widget is not a window.
struct Holder {
    std::unique_ptr<QWidget> parent = std::make_unique<QWidget>();

    template <typename Widget, typename... Arguments>
    Widget* make(Arguments&&... arguments)
    {
        auto* widget = new Widget(std::forward<Arguments>(arguments)...);
        widget->setParent(parent.get());
        return widget;
    }
};

/// The user's language as the screenshots name it: "zh_CN" or "en".
inline std::string screenshotLanguage()
{
    const char* language = std::getenv("LANGUAGE");
    return language && std::string(language).rfind("en", 0) == 0 ? "en" : "zh_CN";
}

/// Saves a grab of `widget` to build/screenshots/<name>-<language>.png; returns the path.
inline QString saveScreenshot(QWidget& widget, const std::string& name)
{
    const QString folder = QString::fromUtf8(TESSRA_BUILD_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + QString::fromStdString(name + "-" + screenshotLanguage()) +
                         QStringLiteral(".png");
    widget.ensurePolished();
    widget.adjustSize();
    if (widget.layout())
        widget.layout()->activate();
    widget.grab().save(path);
    return path;
}

inline int brightness(QRgb pixel)
{
    return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
}

} // namespace tessra::test
