#pragma once

#include "TessraCore/Foundation/NotificationObserver.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSizeF>

#include <memory>
#include <optional>
#include <string>

class QPainter;
class QWindow;

namespace tessra {

class DesktopPictureSource;

/// The launcher view's backdrop: a blurred copy of the desktop picture, painted by the
/// view under its dimming (it is no widget and takes no events). Each reload builds the
/// key (picture path or "none", "|", the view's pixel width, "x", its pixel height) and
/// starts a load on the worker pool when the key changed or when forced; only the last
/// started load reaches the view. Forced: at every `TessraLauncherDidShow`, when the view
/// first gets its window, when the window moves to another screen and when the source
/// reports a change; the view's resizes reload without force. Main thread.
class LauncherBackdrop final : public QObject {
    Q_OBJECT

public:
    /// Backs `view` (watched through an event filter) with the pictures of `source`.
    LauncherBackdrop(QWidget& view, std::shared_ptr<DesktopPictureSource> source);
    ~LauncherBackdrop() override;

    /// Another picture source (tests), followed by a forced reload.
    void setSource(std::shared_ptr<DesktopPictureSource> source);

    /// Starts a load when the key changed or when `force` is true; nothing for a view of
    /// 1 point or less on a side, or without a screen.
    void reload(bool force);
    /// The window's colour, then the picture filling the view like aspect fill.
    void paint(QPainter& painter) const;

    [[nodiscard]] const std::optional<std::string>& lastKey() const noexcept { return m_lastKey; }
    [[nodiscard]] int loadToken() const noexcept { return m_loadToken; }
    /// The blurred picture shown; null while there is none.
    [[nodiscard]] const QImage& image() const noexcept { return m_image; }

    /// A view of `points` at `scale` in pixels: scale × max(1, side).
    [[nodiscard]] static QSizeF pixelSize(QSizeF points, double scale);

signals:
    /// The load of `token` finished, whether or not it was still current.
    void loadFinished(int token);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();
    void applyImage(const QImage& image, int token);

    QWidget& m_view;
    std::shared_ptr<DesktopPictureSource> m_source;
    QImage m_image;
    mutable QPixmap m_fitted; // m_image scaled and cropped to the view's device pixels
    std::optional<std::string> m_lastKey;
    int m_loadToken = 0;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_screenConnection;
    QMetaObject::Connection m_sourceConnection;
    NotificationObserver m_showObserver;
};

} // namespace tessra
