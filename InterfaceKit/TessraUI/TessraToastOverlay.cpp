/*
 * Shows a center's current toast as a child widget of a page and animates it in and out. Each
 * change signal leads either to a newly built host widget sliding in or to the present host
 * sliding out. The host holds the toast view with room for its shadow, carries the fade effect and
 * owns the running animation, so deleting it ends all of them. Guarded pointers track these
 * objects, because they can disappear on their own when an animation ends or the host is deleted.
 */
#include "InterfaceKit/TessraUI/TessraToastOverlay.h"

#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "InterfaceKit/TessraUI/TessraToastView.h"
#include "InterfaceKit/TessraUICore/TessraMotion.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QWidget>

namespace tessra {
namespace {

// Room around the toast inside its host for the drop shadow.
constexpr QMargins kShadowMargins(14, 8, 14, 20);

} // namespace

TessraToastOverlay::TessraToastOverlay(TessraToastCenter* center, QWidget* page, TessraToastEdge edge)
    : QObject(page), m_center(center), m_page(page), m_edge(edge)
{
    // The filter lets the overlay follow the page's size without the page knowing about it.
    page->installEventFilter(this);
    connect(center, &TessraToastCenter::toastChanged, this, [this] {
        if (m_center && m_center->toast())
            showCurrent();
        else
            hideCurrent();
    });
    if (center->toast())
        showCurrent();
}

TessraToastView* TessraToastOverlay::view() const
{
    return m_view;
}

void TessraToastOverlay::showCurrent()
{
    // Stopping an animation before its end emits no finished signal, so the old toast's end
    // handler does not run.
    if (m_animation)
        m_animation->stop();
    // The old host goes at once, even in the middle of leaving, so two toasts never overlap.
    // Deleting a null pointer on the first show does nothing.
    delete m_host;

    auto* host = new QWidget(m_page);
    host->setObjectName(QStringLiteral("toastHost"));
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(kShadowMargins);
    // The callback holds a guarded pointer because the center may be destroyed while the view is
    // still on the page.
    QPointer<TessraToastCenter> center = m_center;
    m_view = new TessraToastView(*m_center->toast(), [center] {
        if (center)
            center->dismiss();
    }, host);
    layout->addWidget(m_view);
    m_fade = new QGraphicsOpacityEffect(host);
    // A widget can have only one graphics effect. The view already uses its own for the shadow, so
    // the fade sits on the host.
    host->setGraphicsEffect(m_fade);
    m_host = host;

    const QRect resting = restingGeometry();
    host->setGeometry(resting);
    host->show();
    host->raise();
    animate(outsidePosition(resting), resting.topLeft(), 0, 1, true);
}

void TessraToastOverlay::hideCurrent()
{
    if (!m_host)
        return;
    if (m_animation)
        m_animation->stop();
    if (!m_fade) {
        m_fade = new QGraphicsOpacityEffect(m_host);
        m_host->setGraphicsEffect(m_fade);
    }
    // Leaving starts from the host's present position, so a toast dismissed during its entrance
    // turns back from where it is.
    const QRect resting = restingGeometry();
    animate(m_host->pos(), outsidePosition(resting), m_fade->opacity(), 0, false);
}

QRect TessraToastOverlay::restingGeometry() const
{
    if (!m_view)
        return {};
    // On a page 500 wide, 460 is available. A long text takes the view's maximum of 420, the host
    // becomes 448 wide and x is 26, which puts the toast itself 40 from each side.
    const int available = std::max(0, m_page->width() - 2 * kSideInset);
    const int width = m_view->preferredWidth(available);
    // The height the text needs at this width; the minimum size hint of a wrapping label is
    // its height at its narrowest, which would add a line that stays empty.
    const int height = m_view->hasHeightForWidth() ? m_view->heightForWidth(width)
                                                   : std::max(m_view->sizeHint().height(), m_view->minimumSizeHint().height());
    const QSize hostSize(width + kShadowMargins.left() + kShadowMargins.right(),
                         height + kShadowMargins.top() + kShadowMargins.bottom());
    const int x = (m_page->width() - hostSize.width()) / 2;
    // The inset is measured to the toast, not to its host. At the top, y is 14 - 8 = 6, so the
    // toast starts at 14. At the bottom of a page 400 high, a 40 high toast has a 68 high host at
    // y = 338, and the toast ends at 386.
    const int y = m_edge == TessraToastEdge::top
                      ? kEdgeInset - kShadowMargins.top()
                      : m_page->height() - kEdgeInset - (hostSize.height() - kShadowMargins.bottom());
    return {QPoint(x, y), hostSize};
}

QPoint TessraToastOverlay::outsidePosition(const QRect& resting) const
{
    // Just beyond the edge the page clips the whole host, shadow room included.
    const int y = m_edge == TessraToastEdge::top ? -resting.height() : m_page->height();
    return {resting.x(), y};
}

void TessraToastOverlay::animate(QPoint from, QPoint to, qreal fromOpacity, qreal toOpacity, bool entering)
{
    auto* group = new QParallelAnimationGroup(m_host);
    const int duration = int((entering ? TessraMotion::kSpring : TessraMotion::kDismiss).count());
    const QEasingCurve curve = entering ? TessraMotion::springCurve() : TessraMotion::easeOut();

    auto* slide = new QPropertyAnimation(m_host, "pos", group);
    slide->setStartValue(from);
    slide->setEndValue(to);
    slide->setDuration(duration);
    slide->setEasingCurve(curve);
    auto* fade = new QPropertyAnimation(m_fade, "opacity", group);
    fade->setStartValue(fromOpacity);
    fade->setEndValue(toOpacity);
    fade->setDuration(duration);
    fade->setEasingCurve(TessraMotion::easeOut());

    if (!entering) {
        QPointer<QWidget> leaving = m_host;
        connect(group, &QAbstractAnimation::finished, this, [this, leaving] {
            if (!leaving)
                return;
            // The host lives on until the event loop deletes it. Clearing the view now makes
            // view() return null at once and stops the event filter from moving the host back to
            // its resting place.
            if (m_host == leaving)
                m_view = nullptr;
            leaving->deleteLater();
        });
    } else {
        // Once in place the toast stands without an opacity effect, drawn directly.
        connect(group, &QAbstractAnimation::finished, this, [this, host = m_host] {
            if (host && host == m_host)
                host->setGraphicsEffect(nullptr);
        });
    }
    m_animation = group;
    // The group deletes itself when it stops, which also resets the guarded pointer to it.
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

bool TessraToastOverlay::eventFilter(QObject* watched, QEvent* event)
{
    const bool moved = event->type() == QEvent::Resize || event->type() == QEvent::Show;
    // A running animation writes the position itself, so the filter leaves the host alone until it
    // has ended.
    if (watched == m_page && moved && m_host && m_view &&
        (!m_animation || m_animation->state() != QAbstractAnimation::Running)) {
        m_host->setGeometry(restingGeometry());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tessra
