/*
 * Puts the launcher's controller, window and view on a private X server so that derived tests can
 * drive them with real pointer input. The constructor registers the texts, reports reduced motion
 * and hands the controller its model. A test then applies items to that model, calls
 * showLauncher() and clicks at screen positions.
 */
#pragma once

#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraLauncher/Grid/LauncherPageStrip.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/View/LauncherView.h"
#include "TessraLauncher/Window/LauncherWindow.h"
#include "TessraLauncher/Window/LauncherWindowController.h"

#include "tests/Support/ScopedUserFolders.h"
#include "tests/TessraLauncher/Grid/LauncherPointer.h"

#include <QCursor>

#include <cstdlib>
#include <memory>
#include <string>

namespace tessra::test {

/// The launcher's window controller over a service in the test's home, shown on a private
/// X server and driven with xdotool; items are applied to the model directly.
class LauncherWindowTest : public WindowTest {
protected:
    LauncherWindowTest()
        : WindowTest(true)
    {
        TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore::shared());
        controller.setReduceMotion([] { return true; });
        // The model shares the controller's service, so a second LauncherModel over
        // controller.service() finds the groups this one has stored.
        controller.setModel(std::make_unique<LauncherModel>(controller.service()));
    }

    LauncherModel& model() { return *controller.model(); }
    LauncherView& view() { return *controller.view(); }
    LauncherPageStrip& strip() { return view().pageStrip(); }

    void showLauncher()
    {
        controller.show();
        // Waiting for isShown() alone would let a test read chip and tile positions while the
        // window is still in transition.
        ASSERT_TRUE(handleEventsUntil([this] { return controller.isShown() && !controller.window()->isInTransition(); }));
        QApplication::processEvents();
    }
    void clickAt(QPoint point, int button = 1)
    {
        // Button numbers are those of X: 1 is the left button and 3 the right one.
        moveTo(point);
        pointer("click " + std::to_string(button));
    }

    ScopedUserFolders folders;
    LauncherWindowController controller{std::make_shared<MultiAppService>(PluginPaths(dataRoot()))};
};

} // namespace tessra::test
