#include "TessraLauncher/Window/LauncherWindow.h"

#include <QPainter>
#include <QResizeEvent>

namespace tessra {

/// Covers the window while a transition runs: black where the content has faded, the
/// snapshot over it.
class LauncherWindow::TransitionLayer final : public QWidget {
public:
    explicit TransitionLayer(LauncherWindow* window)
        : QWidget(window)
        , m_window(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.setOpacity(m_window->m_opacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        const double scale = m_window->m_scale * m_window->m_contentScale;
        painter.scale(scale, scale);
        painter.translate(-centre);
        painter.drawPixmap(rect(), m_window->m_snapshot);
    }

private:
    LauncherWindow* const m_window;
};

LauncherWindow::LauncherWindow(QWidget* content)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_content(content)
    , m_layer(new TransitionLayer(this))
{
    setObjectName(QStringLiteral("launcher.window"));
    setAttribute(Qt::WA_QuitOnClose, false);
    m_content->setParent(this);
    m_layer->raise();
}

void LauncherWindow::beginTransition()
{
    // A snapshot the content's scale has just put up is the content as it shows now.
    showLayer(!m_inTransition && !paintsSnapshot());
    m_inTransition = true;
}

void LauncherWindow::setTransition(double opacity, double scale)
{
    m_opacity = opacity;
    m_scale = scale;
    if (m_inTransition)
        m_layer->update();
}

void LauncherWindow::endTransition()
{
    m_inTransition = false;
    m_opacity = 1;
    m_scale = 1;
    hideLayerWhenDone();
    m_layer->update();
}

void LauncherWindow::setContentScale(double scale)
{
    // The content's scale only falls while it runs: a rise is a new show, laid out for
    // it, so the snapshot is taken then.
    if (scale > m_contentScale)
        showLayer(true);
    m_contentScale = scale;
    hideLayerWhenDone();
    m_layer->update();
}

bool LauncherWindow::paintsSnapshot() const
{
    return !m_layer->isHidden();
}

void LauncherWindow::showLayer(bool freshSnapshot)
{
    if (freshSnapshot || m_snapshot.isNull()) {
        m_layer->hide();
        m_snapshot = m_content->grab();
    }
    m_layer->setGeometry(rect());
    m_layer->raise();
    m_layer->show();
}

void LauncherWindow::hideLayerWhenDone()
{
    if (m_inTransition || m_contentScale != 1)
        return;
    m_layer->hide();
    m_snapshot = QPixmap();
}

void LauncherWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_content->setGeometry(rect());
    m_layer->setGeometry(rect());
}

} // namespace tessra
