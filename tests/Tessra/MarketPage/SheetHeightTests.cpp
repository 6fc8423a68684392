/*
 * Checks the permission sheet's height at two extremes. With a very long reason the sheet must
 * stay within the screen, scroll its rows and keep the grant button in reach; with one short
 * reason nothing may scroll. Both tests wait until the sheet is exposed before measuring, since
 * sizes are settled only when it is laid out and shown. The long case ends by granting with
 * Return, which must also clear the model's request.
 */
#include "Tessra/Pages/Market/InstallSheet.h"
#include "Tessra/Pages/Market/PermissionSheet.h"
#include "Tessra/Pages/Market/SheetScrollArea.h"

#include "InterfaceKit/TessraUICore/TessraText.h"
#include "TessraCore/Foundation/Uuid.h"

#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QScreen>

namespace tessra::test {
namespace {

/// The sheets' Return is a window shortcut, which answers only in the active window: on a
/// server of the test's own no other test's window can take that away.
class SheetHeightTest : public WindowTest {
protected:
    SheetHeightTest() : WindowTest(true) {}
};

TEST_F(SheetHeightTest, ALongPermissionReasonScrollsAndTheButtonsStayOnTheScreen)
{
    inEachLanguage([&](const std::string&) {
        FakeModel fake = makeModel();
        QWidget& window = showInWindow(new QWidget);
        // 300 letters without a space, so the name can neither wrap at a word nor fit in two
        // lines.
        const std::string longName(300, 'N');
        TessraAppModel::PermissionRequest request{
            .id = Uuid::random(), .pluginID = "cn.example.long", .name = longName, .version = std::nullopt,
            .permissions = {{.id = "hosts.write", .reason = std::string(8000, 'r') + " end", .risk = PermissionRisk::high},
                            {.id = "network.client", .reason = "talks", .risk = PermissionRisk::medium}},
            .isUpdate = false};
        auto* sheet = new PermissionSheet(fake.model.get(), request, &window);
        // The sheet deletes itself once closed, so `sheet` and the pointers found in it must not
        // be used after Return below.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        const int available = window.screen()->availableGeometry().height();
        // frameGeometry() includes the window frame, which has to fit on the screen as well.
        EXPECT_LE(sheet->frameGeometry().height(), available);
        auto* grant = sheet->findChild<QAbstractButton*>(QStringLiteral("grantButton"));
        ASSERT_NE(grant, nullptr);
        EXPECT_TRUE(grant->isVisible());
        // isVisible() stays true for a button laid out beyond the sheet's edge, so its whole
        // rectangle, in the sheet's coordinates, is checked too.
        EXPECT_TRUE(sheet->rect().contains(QRect(grant->mapTo(sheet, QPoint(0, 0)), grant->size())));
        auto* scroll = sheet->findChild<SheetScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_GT(scroll->widget()->height(), scroll->viewport()->height()) << "the rows scroll";
        auto* name = sheet->findChild<TessraText*>(QStringLiteral("sheetPluginName"));
        ASSERT_NE(name, nullptr);
        EXPECT_NE(name->text(), name->fullText()) << "a name too long for two lines is elided";
        // The 4 pixels are slack: with a line spacing of 20 the limit is 44, still well below the
        // 60 of three lines.
        EXPECT_LE(name->heightForWidth(name->width()), 2 * QFontMetrics(name->font()).lineSpacing() + 4)
            << "at most two lines";
        saveScreenshot(*sheet, "permission-sheet-long");

        // Return still grants, and the request goes with the sheet.
        fake.model->setPermissionRequest(request);
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        QTest::keyClick(sheet, Qt::Key_Return);
        // Looks only at the model, because the sheet may already be deleted.
        EXPECT_TRUE(handleEventsUntil([&] { return !fake.model->permissionRequest(); }));
        destroyWindows();
    });
}

TEST_F(SheetHeightTest, AShortSheetIsAsHighAsItsContent)
{
    FakeModel fake = makeModel();
    QWidget& window = showInWindow(new QWidget);
    TessraAppModel::PermissionRequest request{
        .id = Uuid::random(), .pluginID = "cn.example.short", .name = "Short", .version = std::nullopt,
        .permissions = {{.id = "network.client", .reason = "talks", .risk = PermissionRisk::medium}}, .isUpdate = false};
    auto* sheet = new PermissionSheet(fake.model.get(), request, &window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    auto* scroll = sheet->findChild<SheetScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The reverse of the long case: the viewport is at least as high as the rows.
    EXPECT_GE(scroll->viewport()->height(), scroll->widget()->height()) << "nothing to scroll";
    sheet->close();
}

} // namespace
} // namespace tessra::test
