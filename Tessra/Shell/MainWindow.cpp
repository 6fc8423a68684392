#include "Tessra/Shell/MainWindow.h"

#include "Tessra/Shell/LocalizedString.h"
#include "Tessra/Window/RootView.h"
#include "Tessra/Window/StandardWindowContent.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>

namespace tessra {
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_rootView(StandardWindowContent::makeRootView(this))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Tessra"));
    setCentralWidget(m_rootView);
    buildMenu();
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kWidth, kHeight);
    restoreFrame();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow()
{
    if (isVisible())
        saveFrame();
}

void MainWindow::buildMenu()
{
    QMenu* menu = menuBar()->addMenu(QStringLiteral("Tessra"));
    menu->setObjectName(QStringLiteral("applicationMenu"));
    QAction* about = menu->addAction(localizedString("menu.about"));
    about->setObjectName(QStringLiteral("aboutAction"));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, &MainWindow::showAboutPanel);
    menu->addSeparator();
    QAction* quit = menu->addAction(localizedString("menu.status.quit"));
    quit->setObjectName(QStringLiteral("quitAction"));
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &MainWindow::quitRequested);
}

void MainWindow::showAboutPanel()
{
    if (!m_aboutDialog) {
        m_aboutDialog = new AboutDialog(this);
        m_aboutDialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_aboutDialog->show();
    m_aboutDialog->raise();
    m_aboutDialog->activateWindow();
}

void MainWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    saveFrame();
}

void MainWindow::restoreFrame()
{
    const QByteArray saved = QSettings().value(QLatin1String(kFrameAutosaveName)).toByteArray();
    if (!saved.isEmpty())
        restoreGeometry(saved);
}

void MainWindow::saveFrame() const
{
    QSettings().setValue(QLatin1String(kFrameAutosaveName), saveGeometry());
}

} // namespace tessra
