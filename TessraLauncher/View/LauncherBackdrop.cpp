/*
 * Loads the blurred picture for the view's current pixel size away from the main thread and paints
 * it from a pixmap fitted to the device. Window, screen, source and size changes all meet in
 * reload, which compares keys, raises the token and starts the work. The result comes back through
 * applyImage, which takes it over only if no later load has begun. The first paint after that
 * builds the fitted pixmap, and later ones reuse it until the picture or the size changes.
 */
#include "TessraLauncher/View/LauncherBackdrop.h"

#include "Platform/Qt/DesktopPictureSource.h"
#include "Platform/Qt/RunAsync.h"
#include "TessraCore/Foundation/LauncherNames.h"
#include "TessraCore/Foundation/NotificationCenter.h"
#include "TessraLauncher/View/BackdropRenderer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace tessra {
namespace {

/// The scale of a view that has no window yet.
constexpr double kScaleWithoutWindow = 2.0;

} // namespace

LauncherBackdrop::LauncherBackdrop(QWidget& view, std::shared_ptr<DesktopPictureSource> source)
    : QObject(&view)
    , m_view(view)
{
    m_view.installEventFilter(this);
    m_showObserver = NotificationCenter::defaultCenter().addObserver(std::string(LauncherNames::kDidShowNotification),
                                                                     [this](const Notification&) {
                                                                         // A picture changed while hidden shows now.
                                                                         m_source->refresh();
                                                                         reload(true);
                                                                     });
    setSource(std::move(source));
}

LauncherBackdrop::~LauncherBackdrop() = default;

void LauncherBackdrop::setSource(std::shared_ptr<DesktopPictureSource> source)
{
    // The old source is disconnected before it is replaced, so a change it reports later cannot
    // reload pictures from the new one.
    disconnect(m_sourceConnection);
    m_source = std::move(source);
    m_sourceConnection = connect(m_source.get(), &DesktopPictureSource::changed, this, [this] { reload(true); });
    reload(true);
}

QSizeF LauncherBackdrop::pixelSize(QSizeF points, double scale)
{
    return {scale * std::max(1.0, points.width()), scale * std::max(1.0, points.height())};
}

void LauncherBackdrop::reload(bool force)
{
    const QSize points = m_view.size();
    // Returns before the key and token are touched, so a resize to a real size still counts as a
    // change.
    if (points.width() <= 1 || points.height() <= 1)
        return;
    QWindow* window = m_view.window()->windowHandle();
    QScreen* screen = window != nullptr && window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // A view of 800 × 500 points without a window counts as 1600 × 1000 pixels.
    const QSizeF pixels = pixelSize(QSizeF(points), window != nullptr ? window->devicePixelRatio() : kScaleWithoutWindow);
    const std::optional<std::filesystem::path> picture = m_source->picturePath();
    const std::string key = (picture ? picture->string() : std::string("none")) + "|" +
                            std::to_string(static_cast<long long>(pixels.width())) + "x" +
                            std::to_string(static_cast<long long>(pixels.height()));
    if (!force && m_lastKey == key)
        return;
    m_lastKey = key;
    // Raised before the branch on the picture, so that losing the picture also outdates a load
    // still running; otherwise its late result would replace the empty image.
    const int token = ++m_loadToken;
    if (!picture) {
        applyImage({}, token);
        return;
    }
    // The path and size are captured by value because the work runs while the view and source may
    // move on. A failed load becomes a null image, which leaves just the window's colour.
    runAsync(this, [picture = *picture, pixels] { return BackdropRenderer::blurredImage(picture, pixels); },
             [this, token](AsyncResult<QImage> result) { applyImage(result.hasValue() ? result.value() : QImage(), token); });
}

void LauncherBackdrop::paint(QPainter& painter) const
{
    const QRect bounds = m_view.rect();
    painter.fillRect(bounds, m_view.palette().color(QPalette::Window));
    if (m_image.isNull())
        return;
    const double scale = painter.device()->devicePixelRatioF();
    // The fitted pixmap is compared in device pixels, so moving to a screen of another scale
    // rebuilds it even when the view keeps its size in points.
    const QSize device = (QSizeF(bounds.size()) * scale).toSize();
    if (m_fitted.isNull() || m_fitted.size() != device) {
        // Scaled once per picture and size, so a repaint of the view only copies it.
        const QImage covering = m_image.scaled(device, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // A 1600 × 1000 picture for a 1000 × 1000 device keeps its size and loses 300 pixels on
        // the left and on the right.
        const QRect centre((covering.width() - device.width()) / 2, (covering.height() - device.height()) / 2,
                           device.width(), device.height());
        m_fitted = QPixmap::fromImage(covering.copy(centre));
    }
    // With the ratio set, the pixmap covers the view's bounds in points while its pixels map one
    // to one onto the device.
    m_fitted.setDevicePixelRatio(scale);
    painter.drawPixmap(bounds.topLeft(), m_fitted);
}

bool LauncherBackdrop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_view) {
        // The native window may not exist before the view is shown, so it is looked up at each
        // Show rather than in the constructor.
        if (event->type() == QEvent::Show)
            watchWindow();
        else if (event->type() == QEvent::Resize)
            reload(false);
    }
    return QObject::eventFilter(watched, event);
}

void LauncherBackdrop::watchWindow()
{
    QWindow* window = m_view.window()->windowHandle();
    // Showing the view again in the same window ends here; otherwise every Show would force
    // another load.
    if (window == m_window)
        return;
    disconnect(m_screenConnection);
    m_window = window;
    if (window == nullptr)
        return;
    m_screenConnection = connect(window, &QWindow::screenChanged, this, [this] { reload(true); });
    reload(true);
}

void LauncherBackdrop::applyImage(const QImage& image, int token)
{
    if (token == m_loadToken) {
        m_image = image;
        // A new picture can have the same fitted size as the old one, which the size check in
        // paint would not notice, so the pixmap is dropped here.
        m_fitted = QPixmap();
        m_view.update();
    }
    // Sent for outdated loads too, so a listener waiting for a certain token does get its end.
    emit loadFinished(token);
}

} // namespace tessra
