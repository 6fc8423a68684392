#pragma once

#include "Tessra/Shell/AboutDialog.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>

namespace tessra {

class RootView;

/// The program's one main window. Closing it only hides it (it is not deleted on close,
/// and a closed last window does not end the program), so a quit can still close it; its
/// frame is kept in the settings under "TessraMainWindow" and comes back with it. Its menu holds the About
/// panel and the standard Quit; its content is the root view. Main thread.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kWidth = 1180;
    static constexpr int kHeight = 760;
    /// The settings key of the saved frame.
    static constexpr const char* kFrameAutosaveName = "TessraMainWindow";

    /// At the saved frame, else 1180 × 760 centred on the screen (also when the saved
    /// frame lies on no present screen). Its minimum is the root view's plus the menu bar.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    /// The window's whole content, made with the window and kept.
    [[nodiscard]] RootView& rootView() const noexcept { return *m_rootView; }
    /// The About panel while it is open.
    [[nodiscard]] AboutDialog* aboutDialog() const noexcept { return m_aboutDialog; }

    /// The standard Quit, also taken by every sheet and dialog of the window while it shows.
    [[nodiscard]] QAction* quitAction() const noexcept { return m_quitAction; }

    void showAboutPanel();

signals:
    /// The standard Quit was chosen.
    void quitRequested();

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    /// Whether the saved frame was restored, on a present screen.
    bool restoreFrame();
    void centreOnScreen();
    /// Whether `window` (a dialog, a sheet) has this window among its parents.
    [[nodiscard]] bool belongsToThisWindow(const QWidget& window) const;
    void saveFrame() const;

    RootView* const m_rootView; // child of this window
    QAction* m_quitAction = nullptr; // child of the menu
    QPointer<AboutDialog> m_aboutDialog;
};

} // namespace tessra
