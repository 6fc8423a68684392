#pragma once

#include <QObject>

#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace tessra {

/// The program's item in the desktop's tray, with a menu that shows the main window or
/// quits. It exists, and is shown, whether or not the desktop has a tray right now: one
/// that appears later picks it up. Main thread.
class StatusItem final : public QObject {
    Q_OBJECT

public:
    explicit StatusItem(QObject* parent = nullptr);
    ~StatusItem() override;

    [[nodiscard]] QSystemTrayIcon& trayIcon() const noexcept { return *m_trayIcon; }
    [[nodiscard]] QMenu& menu() const noexcept { return *m_menu; }

signals:
    void showWindowRequested();
    void quitRequested();

private:
    // The tray icon does not own its menu: declared after it, the icon goes first.
    const std::unique_ptr<QMenu> m_menu;
    const std::unique_ptr<QSystemTrayIcon> m_trayIcon;
};

} // namespace tessra
