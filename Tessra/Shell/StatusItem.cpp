/*
 * Builds the tray icon and its menu once, in the constructor, and turns the trigger of either
 * entry into a signal of this object. Showing the window or quitting is left to whoever connects
 * to those signals.
 */
#include "Tessra/Shell/StatusItem.h"

#include "Tessra/Shell/ApplicationIcon.h"
#include "Tessra/Shell/LocalizedString.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace tessra {

StatusItem::StatusItem(QObject* parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
    , m_trayIcon(std::make_unique<QSystemTrayIcon>())
{
    m_menu->setObjectName(QStringLiteral("statusMenu"));
    QAction* show = m_menu->addAction(localizedString("menu.status.show"));
    show->setObjectName(QStringLiteral("statusShowAction"));
    connect(show, &QAction::triggered, this, &StatusItem::showWindowRequested);
    m_menu->addSeparator();
    QAction* quit = m_menu->addAction(localizedString("menu.status.quit"));
    quit->setObjectName(QStringLiteral("statusQuitAction"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &StatusItem::quitRequested);

    m_trayIcon->setIcon(ApplicationIcon::icon());
    m_trayIcon->setToolTip(QStringLiteral("Tessra"));
    m_trayIcon->setContextMenu(m_menu.get());
    m_trayIcon->show();
}

// Defined here because the header only forward-declares QMenu and QSystemTrayIcon, and unique_ptr
// needs their full types to delete them.
StatusItem::~StatusItem() = default;

} // namespace tessra
