#pragma once

#include "TessraLauncher/Window/LauncherScrollPaging.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QKeyEvent;
class QScreen;
class QVariantAnimation;
class QWheelEvent;

namespace tessra {

class LauncherModel;
class LauncherView;
class LauncherWindow;
class MultiAppService;

/// Owns the launcher's one window: builds it once, shows it on the screen under the pointer
/// with a short fade and scale (none when the desktop turns animations off), hides it the
/// same way, and turns the keys and scrolling aimed at the window into hiding, paging and
/// icon-size changes before the view sees them. Main thread.
class LauncherWindowController final : public QObject {
    Q_OBJECT

public:
    static constexpr int kShowMilliseconds = 220;
    static constexpr int kHideMilliseconds = 160;
    static constexpr double kHiddenScale = 0.985;
    static constexpr double kIconSizeStep = 8;

    /// Seconds of a steady clock, for the scroll rules.
    using Uptime = std::function<double()>;

    /// A controller whose key and scroll filter acts on the launcher window's events.
    explicit LauncherWindowController(std::shared_ptr<MultiAppService> service, QObject* parent = nullptr);
    ~LauncherWindowController() override;

    [[nodiscard]] const std::shared_ptr<MultiAppService>& service() const noexcept { return m_service; }
    [[nodiscard]] LauncherModel* model() const noexcept { return m_model.get(); }
    void setModel(std::unique_ptr<LauncherModel> model);
    /// The window, built once (laid out, not shown); null when there is no screen or model.
    LauncherWindow* makeWindow();
    [[nodiscard]] LauncherWindow* window() const noexcept { return m_window; }
    [[nodiscard]] LauncherView* view() const noexcept { return m_view; }

    /// Brings the window up; ignored while a show runs.
    void show();
    /// Takes the window down; ignored while hidden or hiding.
    void hide();
    [[nodiscard]] bool isHiding() const noexcept { return m_isHiding; }
    /// The window is visible and not on its way out.
    [[nodiscard]] bool isShown() const;

    /// For tests: whether to skip the animations (default: the desktop's setting).
    void setReduceMotion(std::function<bool()> reduceMotion);
    void setUptime(Uptime uptime);

    /// The screen under the pointer, else the primary one, else the first; null without any.
    [[nodiscard]] static QScreen* screenUnderPointer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensureModel();
    void present(bool fromHidden);
    void activateAfterShow();
    void finishHide();
    void hideImmediately();
    void orderOutOtherWindows();
    bool handleKey(const QKeyEvent& event);
    bool handleScroll(const QWheelEvent& event);
    void animate(double fromOpacity, double fromScale, double toOpacity, double toScale, int milliseconds, bool showing);

    const std::shared_ptr<MultiAppService> m_service;
    std::unique_ptr<LauncherModel> m_model;
    QPointer<LauncherWindow> m_window;
    LauncherView* m_view = nullptr;
    QVariantAnimation* const m_animation;
    LauncherScrollPaging m_scrollPaging;
    std::function<bool()> m_reduceMotion;
    Uptime m_uptime;
    bool m_isPresenting = false;
    bool m_isHiding = false;
};

} // namespace tessra
