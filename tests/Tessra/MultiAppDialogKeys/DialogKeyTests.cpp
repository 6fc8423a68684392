/*
 * Types real key presses into the rename and delete dialogs of the multi-app page and checks what
 * Return and Escape do in each. showWithInstance makes one instance in the store and opens the
 * page on it; typeInto then waits for a dialog to hold the keyboard before sending keys. Results
 * are read back from the page's targets, its busy message and the stored instances.
 */
#include "InterfaceKit/TessraUICore/TessraGlassTextField.h"
#include "Tessra/Pages/MultiApp/MultiAppDeleteDialog.h"
#include "Tessra/Pages/MultiApp/MultiAppRenameDialog.h"

#include "tests/Support/X11Keyboard.h"
#include "tests/Tessra/MultiAppPage/MultiAppPageFixture.h"

namespace tessra::test {
namespace {

/// Keys are typed on a server of this program's own, which every test's application uses.
const auto* const kServer = testing::AddGlobalTestEnvironment(new PrivateServerEnvironment);

class MultiAppDialogKeys : public MultiAppPageTest {
protected:
    /// Waits until `dialog` has the keyboard, then types `key` through the X server.
    static void typeInto(QDialog& dialog, const std::string& key)
    {
        // A failed assertion here leaves only this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        ASSERT_TRUE(handleEventsUntil([&] { return dialog.isActiveWindow(); })) << "the dialog never got the keyboard";
        typeKeys(key);
    }

    /// A page over an instance made through the service.
    MultiAppView& showWithInstance()
    {
        // The instance is made before the model starts, so the page finds it when it first loads.
        const auto bundle = application("Foo.app", "com.example.foo", "Foo");
        made = store().createInstance(bundle.string(), "Foo 2", MultiAppEngine::isolated, std::nullopt, std::nullopt);
        startModel();
        MultiAppView& view = showPage();
        EXPECT_TRUE(settle(view));
        return view;
    }

    MultiAppInstance made;
};

TEST_F(MultiAppDialogKeys, ReturnInTheRenameFieldConfirmsAndEscapeCancels)
{
    MultiAppView& view = showWithInstance();
    view.beginRename(made);
    auto* dialog = view.findChild<MultiAppRenameDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->field()->setFocus();
    // Selects the whole old name, so that B replaces "Foo 2" rather than adding to it.
    typeInto(*dialog, "ctrl+a");
    typeKeys("B");
    typeKeys("Return");
    // The target clears as the dialog closes, while the rename itself may still be running, so
    // both are awaited.
    ASSERT_TRUE(handleEventsUntil([&] { return !view.renameTarget() && !view.busyMessage(); }));
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(view.instances().front().name, "B");

    view.beginRename(view.instances().front());
    dialog = view.findChild<MultiAppRenameDialog*>();
    ASSERT_NE(dialog, nullptr);
    typeInto(*dialog, "Escape");
    ASSERT_TRUE(handleEventsUntil([&] { return !view.renameTarget(); })) << "closing clears the target";
    EXPECT_FALSE(view.busyMessage()) << "nothing renamed";
}

TEST_F(MultiAppDialogKeys, ReturnInTheDeleteDialogDeletesNothingAndEscapeCancels)
{
    MultiAppView& view = showWithInstance();
    view.askRemove(made);
    auto* dialog = view.findChild<MultiAppDeleteDialog*>();
    ASSERT_NE(dialog, nullptr);
    typeInto(*dialog, "Return");
    ASSERT_TRUE(handleEventsUntil([&] { return !view.pendingRemove(); })) << "Return cancels";
    EXPECT_FALSE(view.busyMessage());
    // The store is asked as well as the page, since a wrongly started delete would show there.
    EXPECT_EQ(store().instances().size(), 1U);

    view.askRemove(made);
    dialog = view.findChild<MultiAppDeleteDialog*>();
    ASSERT_NE(dialog, nullptr);
    typeInto(*dialog, "Escape");
    ASSERT_TRUE(handleEventsUntil([&] { return !view.pendingRemove(); }));
    EXPECT_EQ(store().instances().size(), 1U);
}

} // namespace
} // namespace tessra::test
