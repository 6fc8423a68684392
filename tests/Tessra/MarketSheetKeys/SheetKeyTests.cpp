/*
 * Types real keys through an X server of the program's own and checks what the market's sheets do
 * with them. The model raises a request, the SheetPresenter shows the sheet for it, and the tests
 * follow the result in the model. Return must do nothing in the install sheet but grant in the
 * permission sheet, wherever the focus is; Escape closes either without installing. Keys arrive
 * asynchronously, so an expected effect is awaited, and an expected lack of effect is checked
 * after a fixed pause.
 */
#include "Tessra/Pages/Market/InstallSheet.h"
#include "Tessra/Pages/Market/PermissionSheet.h"
#include "TessraCore/Host/PermissionManager.h"
#include "TessraCore/Host/TessraServices.h"

#include "tests/Support/X11Keyboard.h"
#include "tests/Tessra/MarketPage/MarketFixture.h"

#include <set>

namespace tessra::test {
namespace {

/// Keys are typed on a server of this program's own, which every test's application uses.
class PrivateServerEnvironment final : public testing::Environment {
public:
    // Started once before the first test and stopped after the last, so the tests share one
    // server.
    void SetUp() override { m_server = std::make_unique<PrivateXServer>(); }
    void TearDown() override { m_server.reset(); }

private:
    std::unique_ptr<PrivateXServer> m_server;
};

// Initialising this at namespace scope registers the environment before main runs the tests.
// GoogleTest owns and deletes the object, so this pointer must not.
const auto* const kServer = testing::AddGlobalTestEnvironment(new PrivateServerEnvironment);

class SheetKeyTest : public MarketWindowTest {
protected:
    void SetUp() override
    {
        // The high-risk "hosts.write" is what makes this plug-in bring up the permission sheet;
        // the second one declares no permissions.
        local.publish(marketManifest("cn.example.hosts", "Hosts",
                                     {declaration("hosts.read", PermissionRisk::medium),
                                      declaration("hosts.write", PermissionRisk::high)}));
        local.publish(marketManifest("cn.example.notes", "Notes"));
        startModel();
        window = &showInWindow(new QWidget, {800, 600});
        // Comes last because it is built on both the model and the window.
        sheets = std::make_unique<SheetPresenter>(*appModel, *window);
    }

    /// Waits until `sheet` has the keyboard, then types `key` through the X server.
    static void typeInto(QDialog& sheet, const std::string& key)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        // The X server delivers keys to the window that has the keyboard, so anything typed before
        // the sheet is active would go elsewhere.
        sheet.activateWindow();
        ASSERT_TRUE(handleEventsUntil([&] { return sheet.isActiveWindow(); })) << "the sheet never got the keyboard";
        typeKeys(key);
    }

    /// Installs the high-risk plug-in from the market until its permission sheet shows.
    PermissionSheet& askForPermission()
    {
        appModel->install(*appModel->marketEntry("cn.example.hosts"), std::nullopt);
        // install() only starts the work. The sheet appears once the model has asked for
        // permission and the presenter has reacted.
        EXPECT_TRUE(handleEventsUntil([this] { return sheets->permissionSheet() != nullptr; }));
        return *sheets->permissionSheet();
    }

    QWidget* window = nullptr;
    std::unique_ptr<SheetPresenter> sheets;
};

TEST_F(SheetKeyTest, ReturnInTheInstallSheetDoesNothingAndEscapeClosesIt)
{
    appModel->setInstallRequest(TessraAppModel::InstallRequest{"cn.example.notes"});
    ASSERT_TRUE(handleEventsUntil([this] { return sheets->installSheet() != nullptr; }));
    InstallSheet& sheet = *sheets->installSheet();
    // Becomes null when the sheet is deleted, so the checks below can tell a closed sheet without
    // touching freed memory.
    QPointer<InstallSheet> guard(&sheet);

    typeInto(sheet, "Return");
    typeKeys("KP_Enter");
    (void)handleEventsUntil([] { return false; }, 300);
    // The condition of the wait above is never true, so it simply runs the event loop for 300 ms.
    // Without it these checks could pass before the keys had arrived.
    ASSERT_TRUE(guard);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(appModel->installRequest());
    EXPECT_TRUE(appModel->busy().empty());
    EXPECT_FALSE(appModel->installation("cn.example.notes"));

    typeKeys("Escape");
    // A deleted sheet and a hidden one both count as closed.
    ASSERT_TRUE(handleEventsUntil([&] { return !guard || !guard->isVisible(); }));
    EXPECT_FALSE(appModel->installRequest());
    EXPECT_FALSE(appModel->installation("cn.example.notes"));
}

TEST_F(SheetKeyTest, EscapeInThePermissionSheetRecordsNoGrantAndInstallingAgainAsksAgain)
{
    PermissionSheet& sheet = askForPermission();
    // Copied now, because the sheet is gone by the time the ids are compared.
    const Uuid first = sheet.request().id;
    ASSERT_TRUE(settled());
    typeInto(sheet, "Escape");
    ASSERT_TRUE(handleEventsUntil([this] { return !appModel->permissionRequest(); }));
    EXPECT_EQ(sheets->permissionSheet(), nullptr);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(appModel->installation("cn.example.hosts"));
    EXPECT_TRUE(appModel->services().container()->permissions().grantedCapabilities("cn.example.hosts").empty());

    PermissionSheet& again = askForPermission();
    // A new id shows that the second install raised a request of its own.
    EXPECT_NE(again.request().id, first);
}

TEST_F(SheetKeyTest, ReturnInThePermissionSheetGrantsAndInstalls)
{
    PermissionSheet& sheet = askForPermission();
    ASSERT_TRUE(settled());
    typeInto(sheet, "Return");
    ASSERT_TRUE(handleEventsUntil([this] { return appModel->installation("cn.example.hosts").has_value(); }));
    ASSERT_TRUE(settled());
    const auto granted = appModel->installation("cn.example.hosts")->grantedPermissions;
    // Compared as sets, since the order of the grants does not matter.
    EXPECT_EQ(std::set<std::string>(granted.begin(), granted.end()),
              (std::set<std::string>{"hosts.read", "hosts.write"}));
}

/// The kit button that has the keyboard focus in `sheet`, if any.
QAbstractButton* focusedButton(QDialog& sheet)
{
    // Gives null both when nothing has the focus and when the focused widget is not a button.
    return qobject_cast<QAbstractButton*>(sheet.focusWidget());
}

/// Types Tab until the button named `name` has the focus, each press handled before the next.
bool tabTo(QDialog& sheet, const QString& name)
{
    (void)handleEventsUntil([] { return false; }, 300); // keys typed before have arrived
    // Each step looks before it presses, so the button may be up to seven Tabs away; the eighth
    // press is not followed by a look. The limit ends the search if the name never gets the focus.
    for (int step = 0; step < 8; ++step) {
        if (QAbstractButton* button = focusedButton(sheet); button != nullptr && button->objectName() == name) {
            (void)handleEventsUntil([] { return false; }, 200); // nothing typed is still on its way
            // Looks again after the pause: a Tab still under way would have moved the focus on,
            // and the caller's next key would hit another widget.
            return focusedButton(sheet) == button;
        }
        // Remembered so that the wait ends as soon as this press has moved the focus. Pressing
        // again sooner could run past the button.
        QWidget* before = sheet.focusWidget();
        typeKeys("Tab");
        (void)handleEventsUntil([&] { return sheet.focusWidget() != before; }, 3000);
    }
    return false;
}

TEST_F(SheetKeyTest, TabReachesTheInstallSheetsButtonsSpacePressesOneAndReturnStillDoesNothing)
{
    appModel->setInstallRequest(TessraAppModel::InstallRequest{"cn.example.notes"});
    ASSERT_TRUE(handleEventsUntil([this] { return sheets->installSheet() != nullptr; }));
    InstallSheet& sheet = *sheets->installSheet();
    QPointer<InstallSheet> guard(&sheet);
    typeInto(sheet, "Tab");
    ASSERT_TRUE(handleEventsUntil([&] { return focusedButton(sheet) != nullptr; })) << "Tab reaches a button";
    ASSERT_TRUE(tabTo(sheet, QStringLiteral("cancelButton")));
    typeKeys("Return");
    (void)handleEventsUntil([] { return false; }, 300);
    // `guard` is tested first, so a deleted sheet is never asked whether it is visible.
    ASSERT_TRUE(guard && sheet.isVisible()) << "Return presses no button through the focus";
    typeKeys("space");
    ASSERT_TRUE(handleEventsUntil([&] { return !guard || !guard->isVisible(); })) << "Space pressed Cancel";
    EXPECT_FALSE(appModel->installRequest());
    EXPECT_FALSE(appModel->installation("cn.example.notes"));
}

TEST_F(SheetKeyTest, ReturnInThePermissionSheetGrantsWhateverButtonHasTheFocus)
{
    PermissionSheet& sheet = askForPermission();
    ASSERT_TRUE(settled());
    typeInto(sheet, "Tab");
    ASSERT_TRUE(handleEventsUntil([&] { return focusedButton(sheet) != nullptr; }));
    // Cancel is the telling choice: if Return pressed the focused button, nothing would be
    // installed and the wait below would time out.
    ASSERT_TRUE(tabTo(sheet, QStringLiteral("cancelButton")));
    saveScreenshot(sheet, "permission-sheet-focus");
    typeKeys("Return");
    ASSERT_TRUE(handleEventsUntil([this] { return appModel->installation("cn.example.hosts").has_value(); }))
        << "Return grants, as the sheet names it, not through the focused Cancel";
    ASSERT_TRUE(settled());
}

} // namespace
} // namespace tessra::test
