#pragma once

#include "Tessra/Shell/AboutDialog.h"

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
    static constexpr int kMinimumWidth = 1080;
    static constexpr int kMinimumHeight = 700;
    /// The settings key of the saved frame.
    static constexpr const char* kFrameAutosaveName = "TessraMainWindow";

    /// At the saved size (else 1180 × 760), centred on the screen.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    /// The window's whole content, made with the window and kept.
    [[nodiscard]] RootView& rootView() const noexcept { return *m_rootView; }
    /// The About panel while it is open.
    [[nodiscard]] AboutDialog* aboutDialog() const noexcept { return m_aboutDialog; }

    void showAboutPanel();

signals:
    /// The standard Quit was chosen.
    void quitRequested();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void buildMenu();
    void restoreFrame();
    void saveFrame() const;

    RootView* const m_rootView; // child of this window
    QPointer<AboutDialog> m_aboutDialog;
};

} // namespace tessra
