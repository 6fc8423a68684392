#include "Tessra/Shell/MainWindow.h"

#include "Tessra/Shell/FirstPaintReport.h"
#include "Tessra/Shell/LocalizedString.h"
#include "Tessra/Window/RootView.h"
#include "Tessra/Window/StandardWindowContent.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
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
    // The menu bar takes its height from the window: the root view keeps its own minimum below it.
    setMinimumSize(RootView::kMinimumSize + QSize(0, menuBar()->sizeHint().height()));
    resize(kWidth, kHeight);
    if (!restoreFrame())
        centreOnScreen();
    FirstPaintReport::installIfRequested(*this);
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
    m_quitAction = menu->addAction(localizedString("menu.status.quit"));
    m_quitAction->setObjectName(QStringLiteral("quitAction"));
    m_quitAction->setMenuRole(QAction::QuitRole);
    m_quitAction->setShortcut(QKeySequence::Quit);
    connect(m_quitAction, &QAction::triggered, this, &MainWindow::quitRequested);
    // A sheet or dialog of this window blocks the window's own keys: each takes the Quit
    // shortcut along when it shows.
    qApp->installEventFilter(this);
}

bool MainWindow::belongsToThisWindow(const QWidget& window) const
{
    for (const QWidget* parent = window.parentWidget(); parent != nullptr; parent = parent->parentWidget())
        if (parent == this)
            return true;
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != this && widget->isWindow() && belongsToThisWindow(*widget) &&
            !widget->actions().contains(m_quitAction))
            widget->addAction(m_quitAction);
    }
    return QMainWindow::eventFilter(watched, event);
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

bool MainWindow::restoreFrame()
{
    const QByteArray saved = QSettings().value(QLatin1String(kFrameAutosaveName)).toByteArray();
    if (saved.isEmpty() || !restoreGeometry(saved))
        return false;
    // A frame saved on a screen that is gone is centred again.
    const QScreen* screen = QGuiApplication::screenAt(frameGeometry().center());
    return screen != nullptr;
}

void MainWindow::centreOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void MainWindow::saveFrame() const
{
    QSettings().setValue(QLatin1String(kFrameAutosaveName), saveGeometry());
}

} // namespace tessra
