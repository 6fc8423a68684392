/*
 * Shows and hides the launcher window, building the model, view and window on first need and
 * keeping them between shows. Entrance and exit share one animation, whose progress is turned into
 * the window's opacity and scale; a hide, animated or not, ends in hideImmediately. An event
 * filter on the application takes the window's key and wheel events before its widgets and turns
 * them into hiding, icon sizes or page steps.
 */
#include "TessraLauncher/Window/LauncherWindowController.h"

#include "Platform/Qt/AccessoryWindow.h"
#include "Platform/Qt/DesktopAnimations.h"
#include "Platform/System/FreedMemory.h"
#include "TessraCore/Foundation/LauncherNames.h"
#include "TessraCore/Foundation/NotificationCenter.h"
#include "TessraCore/Foundation/WorkerPool.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/Shell/LauncherPageStep.h"
#include "TessraLauncher/View/LauncherView.h"
#include "TessraLauncher/Window/LauncherKeyRule.h"
#include "TessraLauncher/Window/LauncherWindow.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <chrono>

namespace tessra {
namespace {

constexpr auto kStaleAfter = std::chrono::seconds(60);

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

LauncherWindowController::LauncherWindowController(std::shared_ptr<MultiAppService> service, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_animation(new QVariantAnimation(this))
    , m_reduceMotion([] { return !DesktopAnimations::enabled(); })
    , m_uptime(steadySeconds)
{
    // The animation yields only progress from 0 to 1; animate() maps it to the opacity and scale
    // of each run.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    // Set on the application because keys and wheel events go to the focused or hovered child, not
    // to the window itself.
    qApp->installEventFilter(this);
}

LauncherWindowController::~LauncherWindowController()
{
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
    // The window has no parent, so it is deleted here together with its child, the view. The model
    // is a member and outlives this body, which keeps the view's reference to it valid.
    delete m_window.data();
}

void LauncherWindowController::setModel(std::unique_ptr<LauncherModel> model)
{
    // To be set before the first show: the view keeps a reference to the model it was built with,
    // and ensureModel then neither creates nor reloads one.
    m_model = std::move(model);
}

void LauncherWindowController::setReduceMotion(std::function<bool()> reduceMotion)
{
    m_reduceMotion = std::move(reduceMotion);
}

void LauncherWindowController::setUptime(Uptime uptime)
{
    m_uptime = std::move(uptime);
}

QScreen* LauncherWindowController::screenUnderPointer()
{
    // The pointer can lie outside every screen, hence the fallbacks; null comes back only when
    // there is no screen at all.
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        return primary;
    const auto screens = QGuiApplication::screens();
    return screens.isEmpty() ? nullptr : screens.front();
}

void LauncherWindowController::ensureModel()
{
    if (m_model)
        return;
    m_model = std::make_unique<LauncherModel>(m_service);
    m_model->reload();
}

LauncherWindow* LauncherWindowController::makeWindow()
{
    if (m_window)
        return m_window;
    QScreen* screen = screenUnderPointer();
    if (screen == nullptr || !m_model)
        return nullptr;
    // The guarded pointer turns a close request into nothing once the controller is gone.
    m_view = new LauncherView(*m_model, [controller = QPointer(this)] {
        if (controller)
            controller->hide();
    });
    m_window = new LauncherWindow(m_view);
    // Connected before present() posts the show notification, so the raised scale of the very
    // first show reaches the window too.
    connect(m_view, &LauncherView::contentScaleChanged, m_window, &LauncherWindow::setContentScale);
    m_window->setGeometry(screen->geometry());
    m_window->ensurePolished();
    m_window->winId(); // the native window exists before the first show, so it can be framed
    return m_window;
}

bool LauncherWindowController::isShown() const
{
    // A window still fading out counts as not shown, so show() can bring it back during the fade.
    return m_window && m_window->isVisible() && !m_isHiding;
}

void LauncherWindowController::show()
{
    // A show called from inside this one, for example by an observer of the notification posted in
    // present(), returns here.
    if (m_isPresenting)
        return;
    m_isPresenting = true;
    m_scrollPaging.reset();
    // Read before present() clears the hiding flag, so a show during a fade-out plays the entrance
    // again.
    const bool wasHidden = !isShown();
    ensureModel();
    QScreen* screen = screenUnderPointer();
    if (screen != nullptr) {
        m_model->applyGroupingMode(LauncherModel::storedGroupingMode());
        m_model->readStoredIconSize();
        if (LauncherWindow* window = makeWindow()) {
            // The window is reused, and the pointer may be on another screen than at the last
            // show.
            window->setGeometry(screen->geometry());
            m_model->refreshIfStale(kStaleAfter);
            present(wasHidden);
        }
    }
    m_isPresenting = false;
}

void LauncherWindowController::present(bool fromHidden)
{
    // Lowered first, so that a hide cut short here cannot finish: finishHide returns when the flag
    // is down.
    m_isHiding = false;
    m_animation->stop();
    orderOutOtherWindows();
    // A show while the entrance still runs gets no second one; the transition ends at once at full
    // opacity and scale.
    const bool animates = fromHidden && !m_reduceMotion();
    m_window->endTransition();
    // First, so the view is on its first page with its scale raised when the window takes
    // its one snapshot for the entrance.
    NotificationCenter::defaultCenter().post(std::string(LauncherNames::kDidShowNotification));
    if (animates) {
        m_window->beginTransition();
        // Set before the window is shown, so its first frame is already transparent content and
        // not a flash of the full view.
        m_window->setTransition(0, kHiddenScale);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    AccessoryWindow::apply(m_window);
    if (animates)
        animate(0, kHiddenScale, 1, 1, kShowMilliseconds, true);
    // Runs once control is back in the event loop. A hide may come before it, which is why
    // activateAfterShow checks again.
    QTimer::singleShot(0, this, [this] { activateAfterShow(); });
}

void LauncherWindowController::activateAfterShow()
{
    if (!isShown())
        return;
    m_window->raise();
    m_window->activateWindow();
    orderOutOtherWindows();
}

void LauncherWindowController::orderOutOtherWindows()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Dialogs, popups and tool windows have other window types and stay up.
        if (widget != m_window && widget->isVisible() && widget->windowType() == Qt::Window)
            widget->hide();
    }
}

void LauncherWindowController::hide()
{
    if (!m_window || !m_window->isVisible() || m_isHiding)
        return;
    if (m_reduceMotion()) {
        hideImmediately();
        return;
    }
    m_isHiding = true;
    // An entrance still under way is taken down from where it has got to.
    const double opacity = m_window->isInTransition() ? m_window->transitionOpacity() : 1.0;
    const double scale = m_window->isInTransition() ? m_window->transitionScale() : 1.0;
    m_animation->stop();
    // A snapshot already on display is kept; otherwise the live content is grabbed now.
    m_window->beginTransition();
    m_window->setTransition(opacity, scale);
    animate(opacity, scale, 0, kHiddenScale, kHideMilliseconds, false);
}

void LauncherWindowController::animate(double fromOpacity, double fromScale, double toOpacity, double toScale,
                                       int milliseconds, bool showing)
{
    // Entrance and exit use the same animation object, so without this the handlers of the earlier
    // run would fire as well, with their old end values.
    m_animation->disconnect(this);
    m_animation->setDuration(milliseconds);
    m_animation->setEasingCurve(showing ? QEasingCurve::OutCubic : QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [=, this](const QVariant& value) {
        const double progress = value.toDouble();
        // Progress arrives already eased: a hide from opacity 1 to 0 gives 0.75 at progress 0.25.
        if (m_window)
            m_window->setTransition(fromOpacity + (toOpacity - fromOpacity) * progress,
                                    fromScale + (toScale - fromScale) * progress);
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this, showing] {
        if (showing) {
            if (m_window)
                m_window->endTransition();
            return;
        }
        finishHide();
    });
    // Starting a running animation does nothing, so both callers stop it first.
    m_animation->start();
}

void LauncherWindowController::finishHide()
{
    if (!m_isHiding)
        return; // a show came in meanwhile
    hideImmediately();
}

void LauncherWindowController::hideImmediately()
{
    m_isHiding = false;
    m_animation->stop();
    if (m_model)
        m_model->setQuery("");
    if (m_window) {
        // Hidden before the transition ends, since ending it uncovers the live content at full
        // opacity for a moment.
        m_window->hide();
        m_window->endTransition();
    }
    // The icons decoded while it showed leave the worker threads' heaps grown; a hidden
    // launcher waits with as little memory as it can.
    WorkerPool::global().submit([] { FreedMemory::returnToSystem(); });
}

bool LauncherWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::Wheel)
        return false;
    // Only the launcher window's own events: a dialog over it keeps its Esc and arrows.
    auto* widget = qobject_cast<QWidget*>(watched);
    // A key also passes through here on its way to the native window object, which is not a
    // widget; skipping that pass keeps it from being handled twice.
    if (widget == nullptr || !m_window || widget->window() != m_window || !m_window->isVisible())
        return false;
    if (event->type() == QEvent::KeyPress)
        return handleKey(static_cast<const QKeyEvent&>(*event));
    return handleScroll(static_cast<const QWheelEvent&>(*event));
}

bool LauncherWindowController::handleKey(const QKeyEvent& event)
{
    // Other modifiers are ignored, so Ctrl+Shift+C is treated as Ctrl+C.
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    switch (LauncherKeyRule::action(event.key(), control)) {
    case LauncherKeyRule::Action::pass:
        return false;
    case LauncherKeyRule::Action::consume:
        return true;
    case LauncherKeyRule::Action::hide:
        hide();
        return true;
    case LauncherKeyRule::Action::shrinkIcons:
        if (m_model)
            m_model->setIconSize(m_model->iconSize() - kIconSizeStep);
        return true;
    case LauncherKeyRule::Action::growIcons:
        if (m_model)
            m_model->setIconSize(m_model->iconSize() + kIconSizeStep);
        return true;
    case LauncherKeyRule::Action::resetIconSize:
        if (m_model)
            m_model->setIconSize(LauncherSettings::kDefaultIconSize);
        return true;
    case LauncherKeyRule::Action::previousPage:
        LauncherPageStep::post(-1);
        return true;
    case LauncherKeyRule::Action::nextPage:
        LauncherPageStep::post(1);
        return true;
    }
    return false;
}

bool LauncherWindowController::handleScroll(const QWheelEvent& event)
{
    LauncherScrollPaging::Scroll scroll;
    scroll.precise = !event.pixelDelta().isNull();
    // Angle deltas come in eighths of a degree, so a common wheel notch of 120 becomes 15. For a
    // wheel only the sign and the stronger axis matter afterwards.
    const QPointF delta = scroll.precise ? QPointF(event.pixelDelta()) : QPointF(event.angleDelta()) / 8.0;
    scroll.horizontal = delta.x();
    scroll.vertical = delta.y();
    scroll.beginsGesture = event.phase() == Qt::ScrollBegin;
    scroll.isMomentum = event.phase() == Qt::ScrollMomentum;
    scroll.uptime = m_uptime();
    const auto step = m_scrollPaging.handle(scroll);
    // Scrolling that turns no page goes on to the widget under the pointer.
    if (!step)
        return false;
    LauncherPageStep::post(*step);
    return true;
}

} // namespace tessra
