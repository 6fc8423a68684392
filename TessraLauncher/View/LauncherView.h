#pragma once

#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "TessraCore/Foundation/NotificationObserver.h"
#include "TessraLauncher/View/LauncherPageMetrics.h"

#include <QWidget>

#include <functional>
#include <optional>

class QInputDialog;
class QVariantAnimation;

namespace tessra {

class LauncherBackdrop;
class LauncherDuplicate;
class LauncherModel;
class LauncherPageStrip;
class LauncherRemoval;
class TessraGlassCapsule;
class TessraToastOverlay;
struct LauncherItem;

/// The launcher window's root view: the backdrop with the dimming over it, the search
/// capsule, the filter row, the content area (the loading view while the first list is
/// read, else the grid's place), the page dots' place and the creating overlay. It owns the
/// launcher's passing interface state (page, focus, the new-group alert, toasts) and
/// answers the in-process notifications `TessraLauncherDidShow`, `TessraLauncherPage` and
/// `TessraLauncherConfigChanged`. Main thread.
class LauncherView final : public QWidget {
    Q_OBJECT

public:
    static constexpr double kSuccessToastSeconds = 2.6;
    static constexpr double kErrorToastSeconds = 4.0;

    LauncherView(LauncherModel& model, std::function<void()> onClose, QWidget* parent = nullptr);
    ~LauncherView() override;

    [[nodiscard]] LauncherModel& model() const noexcept { return m_model; }
    [[nodiscard]] LauncherPageMetrics metrics() const;
    [[nodiscard]] int pageCount() const;
    /// `pageID` held within the pages.
    [[nodiscard]] int currentPage() const;
    /// The page the view wants; none stands for page 0.
    [[nodiscard]] std::optional<int> pageID() const noexcept { return m_pageID; }
    /// Scale of the whole view about its centre, 1.04 → 1.0 after every show; the window
    /// draws it (`contentScaleChanged`).
    [[nodiscard]] double contentScale() const noexcept { return m_contentScale; }
    [[nodiscard]] TessraToastCenter& toasts() noexcept { return m_toasts; }
    /// Whether the loading view shows: the model loads its first list.
    [[nodiscard]] bool showsLoading() const;

    /// Presents the new-group alert.
    void beginNewGroup();
    /// Turns to `page`, sliding for `milliseconds` (0: at once).
    void setPage(int page, int milliseconds);
    /// The close action the view was given (the controller's hide).
    void requestClose();
    [[nodiscard]] LauncherPageStrip& pageStrip() const noexcept { return *m_pageStrip; }
    /// The removal requests, their confirmations and their work.
    [[nodiscard]] LauncherRemoval& removal() const noexcept { return *m_removal; }
    /// The duplicate sheet's state.
    [[nodiscard]] LauncherDuplicate& duplicate() const noexcept { return *m_duplicate; }
    /// Opens `item`'s context menu at `globalPosition`.
    void showItemMenu(const LauncherItem& item, QPoint globalPosition);
    [[nodiscard]] LauncherBackdrop& backdrop() const noexcept { return *m_backdrop; }

signals:
    /// `pageID` changed; the strip slides for `milliseconds` (0: at once).
    void pageIDChanged(int milliseconds);
    void contentScaleChanged(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    /// Hands a background press, move or release to the page strip, which pages or closes.
    void forwardToStrip(QMouseEvent& event);
    void layoutRegions();
    void updateContent();
    void didShow();
    void focusSearchAndScale();
    void turnPage(int delta);
    void setPageID(std::optional<int> page, int milliseconds = 0);
    void clampPage();

    LauncherModel& m_model;
    const std::function<void()> m_onClose;
    TessraToastCenter m_toasts;
    LauncherBackdrop* m_backdrop = nullptr;
    TessraToastOverlay* m_toastOverlay = nullptr;
    TessraGlassCapsule* m_searchCapsule = nullptr;
    QWidget* m_searchField = nullptr;
    QWidget* m_filterRow = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_loading = nullptr;
    LauncherPageStrip* m_pageStrip = nullptr;
    QWidget* m_pageDots = nullptr;
    QWidget* m_creating = nullptr;
    LauncherRemoval* m_removal = nullptr;
    LauncherDuplicate* m_duplicate = nullptr;
    QVariantAnimation* m_scaleAnimation = nullptr;
    std::optional<int> m_pageID;
    double m_contentScale = 1.0;
    bool m_didAppear = false;
    int m_lastCount = 0;
    int m_lastPageCount = 1;
    NotificationObserver m_didShowObserver;
    NotificationObserver m_pageObserver;
    NotificationObserver m_configObserver;
};

} // namespace tessra
