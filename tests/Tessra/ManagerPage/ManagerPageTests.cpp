/*
 * Tests the page that lists installed plug-ins and their updates, from clicks on cards, rows and
 * dialogs to the calls that reach the services. A test seeds the services, and openPage then
 * starts the model, refreshes it and shows a page over it. A click goes through the page to the
 * model, which calls the service and in turn changes its lists, the cards and the toast. That path
 * is asynchronous, so the tests wait for the call, then for the model to settle, and only then
 * compare. A probe can hold or fail a service call, which makes the states during and after an
 * operation visible.
 */
#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraGlassActionButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/ToggleSwitch.h"
#include "Tessra/Pages/Manager/LazyCardGrid.h"
#include "Tessra/Pages/Common/TitleLineLayout.h"
#include "Tessra/Pages/Manager/ManagerPage.h"
#include "Tessra/Pages/Manager/ManagerPluginCard.h"
#include "Tessra/Pages/Manager/MiddleElidedLabel.h"
#include "Tessra/Pages/Manager/PluginUpdateRow.h"
#include "Tessra/Pages/Manager/UninstallDialog.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Package/ZipArchive.h"

#include "tests/Support/ChineseText.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Tessra/PageTestSupport/HeldFakeModel.h"
#include "tests/Tessra/PageTestSupport/PageSeeds.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace tessra::test {
namespace {

// The ids double as keys: cards are looked up by them and the update rows carry them in their
// object names.
const std::string kNotes = "cn.example.notes";
const std::string kTasks = "cn.example.tasks";
const std::string kSystem = "cn.tessra.plugin.systeminfo";

QString localized(const char* key)
{
    return QString::fromStdString(L10n::string(key));
}

/// Notes (1.2.0, can roll back to 1.1.0), Tasks (disabled) and a built-in plug-in;
/// an update for Notes and one for Tasks that does not suit this host.
void seedThree(FakeServices& services)
{
    // fromRepository gives the record its repository source. The one for System below is left
    // without it and is treated as built in.
    PluginInstallation notes = fromRepository(fakeInstallation(kNotes, "Notes", "1.2.0", true, "files"));
    // A previous version is what makes a roll back possible; Tasks has none, so the two plug-ins
    // cover both cases.
    notes.previousVersion = "1.1.0";
    notes.manifest.description = "Keeps your notes";
    PluginInstallation tasks = fromRepository(fakeInstallation(kTasks, "Tasks", "2.0.0", false));
    PluginInstallation system = fakeInstallation(kSystem, "System", "1.0.0", true, "system");
    services.setInstalled({notes, tasks, system});
    // The last two arguments of makeUpdate say whether the update is mandatory and whether it
    // suits this host. The entry for Tasks passes true and false, so its row carries both pills
    // and its button is disabled.
    services.setUpdates({
        makeUpdate(kNotes, "1.2.0", "1.3.0"),
        makeUpdate(kTasks, "2.0.0", "2.0.0", true, false),
    });
}

// Adds page and card helpers to the held model. The page is built on model.get(), so a test that
// makes several pages deletes each page before it resets the model.
class ManagerPageTest : public HeldModelTest {
protected:
    ManagerPage& openPage(const std::function<void(FakeServices&)>& seed = seedThree)
    {
        // The order matters: the services are seeded as the model starts, and the refresh loads
        // the lists before the page is built, so the cards are there when the test begins.
        start(seed);
        refresh();
        auto* page = new ManagerPage(model.get());
        show(page);
        return *page;
    }

    static ManagerPluginCard& cardOf(const ManagerPage& page, const std::string& pluginID)
    {
        // The card is looked up on each call. After the model has changed, a test that asks again
        // sees the card now on the page and does not depend on one it kept.
        ManagerPluginCard* card = page.card(pluginID);
        EXPECT_NE(card, nullptr) << "no card for " << pluginID;
        return *card;
    }

    static PluginUpdateRow* rowOf(const ManagerPage& page, const std::string& pluginID)
    {
        // Gives null when the plug-in has no update row, so callers check it where the row itself
        // is in question.
        return page.findChild<PluginUpdateRow*>(QStringLiteral("updateRow-") + QString::fromStdString(pluginID));
    }

    /// Opens the card's more menu and chooses the item `name` (also from the policy submenu).
    static void choose(ManagerPluginCard& card, const char* name)
    {
        click(*card.moreButton());
        QMenu* menu = card.moreMenu();
        ASSERT_NE(menu, nullptr);
        // findChild searches the whole tree below the menu, so the items of the policy submenu are
        // found by name in the same way.
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << "no menu item " << name;
        // Triggering a disabled action does nothing and reports nothing, so a disabled item is
        // made a failure here.
        ASSERT_TRUE(action->isEnabled()) << name << " is disabled";
        // The popup is closed before the action runs, as when a person picks an item, so a dialog
        // opened by the action does not compete with an open menu.
        menu->close();
        action->trigger();
    }

    static bool menuHas(ManagerPluginCard& card, const char* name)
    {
        click(*card.moreButton());
        QMenu* menu = card.moreMenu();
        // No menu at all also counts as the item being absent. Whether the item is enabled is not
        // looked at here; choose checks that.
        const bool found = menu != nullptr && menu->findChild<QAction*>(QString::fromLatin1(name)) != nullptr;
        if (menu)
            menu->close();
        return found;
    }
};

TEST_F(ManagerPageTest, EveryCardActionReachesTheModel)
{
    // One action on the card, the service call it must lead to and the toast it must leave. The
    // toast is a function, so its text is formatted when it is compared and not when the table is
    // built.
    struct Case {
        const char* what;
        std::function<void(ManagerPluginCard&)> act;
        const char* call; // the service call it makes, if any
        std::function<std::string()> toast;
    };
    // An empty toast means that the action must leave no message. Both version texts are expected
    // with 1.2.0, the version Notes was seeded with, and not with the offered 1.3.0 or the earlier
    // 1.1.0.
    const Case cases[] = {
        {"switching off", [](ManagerPluginCard& card) { click(*card.enableSwitch()); }, "disable",
         [] { return std::string(); }},
        {"checking for an update", [](ManagerPluginCard& card) { choose(card, "checkUpdateAction"); },
         "updateFromRepository", [] { return L10n::format("app.banner.updated", {L10n::isolated("Notes"), L10n::isolated("1.2.0")}); }},
        {"rolling back", [](ManagerPluginCard& card) { choose(card, "rollbackAction"); }, "rollback",
         [] { return L10n::format("app.banner.rolledBack", {L10n::isolated("1.2.0")}); }},
        {"choosing a policy", [](ManagerPluginCard& card) { choose(card, "policy-pinned"); }, "setUpdatePolicy",
         [] { return std::string(); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A new page and model for each case, so the call counts begin at 0 and an earlier toast
        // cannot pass for this one.
        ManagerPage& page = openPage();
        test.act(cardOf(page, kNotes));
        // The call may be made well after the click returns. Once it has been counted, settles
        // waits for the model to finish, and the toast is read after that.
        ASSERT_TRUE(handleEventsUntil([&] { return calls(test.call) == 1; }));
        ASSERT_TRUE(settles());
        EXPECT_EQ(toastText(), test.toast());
        delete &page;
        model.reset();
    }
}

/// Whether `pill` stands on `name`'s line, clear of the name and inside `holder`, and
/// shows whole unless the name is down to the least width it keeps.
void expectPillBesideName(const StatusPill& pill, const TessraText& name, const QWidget& holder)
{
    SCOPED_TRACE(pill.objectName().toStdString());
    // A name shorter than the minimum may keep its own width, hence the smaller of the two. A long
    // name may shrink, but not below kNameMinimumWidth.
    EXPECT_GE(name.width(), std::min(name.sizeHint().width(), TitleLineLayout::kNameMinimumWidth));
    // A pill may be cut only once the name has given up all the width it can, which fixes the
    // order in which the two shrink.
    EXPECT_TRUE(showsWholeText(*pill.label()) || name.width() <= TitleLineLayout::kNameMinimumWidth)
        << pill.label()->text().toStdString();
    // Both rectangles are brought into the holder's coordinates, since the widgets need not share
    // a parent.
    const QRect nameRect = rectIn(name, holder);
    const QRect pillRect = rectIn(pill, holder);
    EXPECT_GE(pillRect.left(), nameRect.right());
    EXPECT_TRUE(holder.rect().contains(pillRect));
    // The pill's vertical middle must fall within the name's height. That is enough to tell one
    // line from two without asking for equal heights.
    EXPECT_TRUE(nameRect.contains(QPoint(nameRect.center().x(), pillRect.center().y())));
}

TEST_F(ManagerPageTest, TitleLinesStayOneLineTheNameElidesBeforeThePills)
{
    // Long enough to be cut at the width used here, while the short name Tasks must stay whole on
    // the same page.
    const std::string longName = "Notes Keeper Pro for Teams, Families, Schools, Clubs, Offices, Shops and Every Other Group of People Anywhere in the World";
    inEachLanguage([&](const std::string&) {
        start([&](FakeServices& services) {
            PluginInstallation notes = fromRepository(fakeInstallation(kNotes, longName, "1.2.0", true, "files"));
            notes.previousVersion = "1.1.0";
            notes.manifest.description = "Keeps your notes in order, syncs them between all of your machines, shares "
                                         "them with your team and keeps every earlier version of each one of them.";
            PluginInstallation tasks = fromRepository(fakeInstallation(kTasks, "Tasks", "2.0.0"));
            tasks.previousVersion = "1.0.0";
            services.setInstalled({notes, tasks});
            // Notes gets a mandatory update that does not suit the host, so its row has two pills
            // beside a long name. The row of Tasks has none, for the comparison of heights at the
            // end.
            services.setUpdates({makeUpdate(kNotes, "1.2.0", "1.3.0", true, false), makeUpdate(kTasks, "2.0.0", "2.1.0")});
        });
        refresh();
        auto* page = new ManagerPage(model.get());
        // The detail column of the window at its first size.
        show(page, {925, 700});
        // Lets pending layout requests run, so the sizes read below are the final ones.
        QApplication::processEvents();

        for (const std::string& id : {kNotes, kTasks}) {
            SCOPED_TRACE(id);
            ManagerPluginCard& card = cardOf(*page, id);
            auto* name = card.findChild<TessraText*>(QStringLiteral("pluginName"));
            if (id == kNotes) {
                // The shown text of a shortened name ends in the ellipsis character, while
                // fullText would still give the whole name.
                EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
            } else {
                EXPECT_TRUE(showsWholeText(*name)) << name->text().toStdString();
            }
            // The pills must also stay clear of the more button, which shares the top of the card
            // with them.
            const QRect more = rectIn(*card.moreButton(), card);
            for (const char* pillName : {"sourcePill", "rollbackPill"}) {
                auto* pill = card.findChild<StatusPill*>(QString::fromLatin1(pillName));
                expectPillBesideName(*pill, *name, card);
                EXPECT_FALSE(rectIn(*pill, card).intersects(more)) << pillName;
            }
            // The card keeps its height and the description its two lines, above the control row.
            EXPECT_EQ(card.height(), ManagerPluginCard::kHeight);
            auto* description = card.findChild<TessraText*>(QStringLiteral("pluginDescription"));
            // heightForWidth is the height the text needs at its present width, so a smaller label
            // would cut a line.
            EXPECT_GE(description->height(), description->heightForWidth(description->width()));
            if (id == kNotes) {
                // The shown text differs from the full one, so the description was shortened; the
                // next check makes sure that it still got the room of two lines.
                EXPECT_NE(description->text(), description->fullText());
                EXPECT_GE(description->height(), 2 * QFontMetrics(description->font()).height());
            }
            // The bottom of the description may touch the version line but not cross it.
            EXPECT_LE(rectIn(*description, card).bottom(),
                      rectIn(*card.findChild<QWidget*>(QStringLiteral("pluginVersion")), card).top());
            EXPECT_TRUE(card.rect().contains(rectIn(*card.enableSwitch(), card)));
        }

        // The update rows: the long name elides before its two pills; rows with and
        // without pills stand alike.
        PluginUpdateRow* notesRow = rowOf(*page, kNotes);
        ASSERT_NE(notesRow, nullptr);
        auto* rowName = notesRow->findChild<TessraText*>(QStringLiteral("updateName"));
        // The name in the row must be shortened here, or the pill checks below would not test a
        // crowded row.
        EXPECT_NE(rowName->text(), rowName->fullText());
        for (const char* pillName : {"mandatoryPill", "incompatiblePill"})
            expectPillBesideName(*notesRow->findChild<StatusPill*>(QString::fromLatin1(pillName)), *rowName, *notesRow);
        EXPECT_EQ(notesRow->height(), rowOf(*page, kTasks)->height());
        delete page;
        model.reset();
    });
}

TEST_F(ManagerPageTest, SwitchAndPolicyShowTheModelsNewState)
{
    ManagerPage& page = openPage();
    // Tasks is seeded as disabled, so this click switches it on.
    click(*cardOf(page, kTasks).enableSwitch());
    ASSERT_TRUE(handleEventsUntil([&] { return model->installation(kTasks)->enabled; }));
    EXPECT_EQ(calls("enable"), 1);
    // The card is fetched again here, so the check concerns the one the page shows after the
    // change.
    EXPECT_TRUE(cardOf(page, kTasks).enableSwitch()->isChecked());

    choose(cardOf(page, kNotes), "policy-manual");
    ASSERT_TRUE(handleEventsUntil([&] { return model->installation(kNotes)->updatePolicy == UpdatePolicy::manual; }));
    const auto* policy = cardOf(page, kNotes).findChild<TessraText*>(QStringLiteral("pluginPolicy"));
    // The policy's own name is a localized text placed inside another, so the expected string is
    // put together in the same two steps.
    EXPECT_EQ(policy->fullText().toStdString(),
              L10n::format("manager.policy.label", {localized("manager.policy.manual").toStdString()}));
}

TEST_F(ManagerPageTest, ViewLogsOpensTheLogSheetThroughTheModel)
{
    ManagerPage& page = openPage();
    choose(cardOf(page, kSystem), "viewLogsAction");
    // Checked directly after the choice, so the model must take up the plug-in during the click,
    // without a service call in between.
    ASSERT_TRUE(model->logPlugin().has_value());
    EXPECT_EQ(model->logPlugin()->id(), kSystem);
}

TEST_F(ManagerPageTest, TheUninstallDialogPassesThePurgeChoiceAndDefaultsToCancel)
{
    struct Case {
        const char* what;
        std::function<void(UninstallDialog&)> answer;
        // Each element is one uninstall call and its purge flag. {false} is a single call that
        // keeps the data, {true} one that deletes it, and an empty list means that no call was
        // made.
        std::vector<bool> purges; // the uninstall calls it makes
    };
    // Return is listed with the answers that uninstall nothing, because Cancel is the default
    // button and Return presses it.
    const Case cases[] = {
        {"keep data", [](UninstallDialog& dialog) { click(*dialog.keepDataButton()); }, {false}},
        {"delete data", [](UninstallDialog& dialog) { click(*dialog.purgeDataButton()); }, {true}},
        {"cancel", [](UninstallDialog& dialog) { click(*dialog.cancelButton()); }, {}},
        {"escape", [](UninstallDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }, {}},
        {"return", [](UninstallDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); }, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ManagerPage& page = openPage();
        choose(cardOf(page, kNotes), "uninstallAction");
        // The plug-in in question is held by the page while the dialog is open, and the check
        // after the answer expects it to be cleared for every kind of answer.
        ASSERT_TRUE(page.pendingUninstall().has_value());
        EXPECT_EQ(page.pendingUninstall()->id(), kNotes);
        UninstallDialog* dialog = page.uninstallDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_TRUE(dialog->cancelButton()->isDefault());
        // In a Qt dialog an autoDefault button becomes the default when it gets the focus. Both
        // properties must be off, or Return could start an uninstall after the focus has moved.
        EXPECT_FALSE(dialog->keepDataButton()->isDefault() || dialog->keepDataButton()->autoDefault());
        EXPECT_FALSE(dialog->purgeDataButton()->isDefault() || dialog->purgeDataButton()->autoDefault());

        test.answer(*dialog);
        EXPECT_FALSE(page.pendingUninstall().has_value());
        ASSERT_TRUE(settles());
        // Compared after the model has settled, so a second call or one made in spite of a cancel
        // would be in the list.
        EXPECT_EQ(pageServices->purgeFlags(), test.purges);
        const bool removed = !test.purges.empty();
        // The lists reload after the operation has ended, on a worker of their own.
        EXPECT_TRUE(handleEventsUntil([&] { return model->installation(kNotes).has_value() == !removed; }));
        // The toast and the missing card belong to a finished uninstall only; after a cancel the
        // card has to stay.
        if (removed) {
            EXPECT_EQ(toastText(), L10n::format("app.banner.uninstalled", {L10n::isolated("Notes")}));
            EXPECT_EQ(page.card(kNotes), nullptr);
        }
        delete &page;
        model.reset();
    }
}

TEST_F(ManagerPageTest, BuiltInPluginsCanBeNeitherSwitchedOffNorUninstalled)
{
    ManagerPage& page = openPage();
    ManagerPluginCard& system = cardOf(page, kSystem);
    // The switch is disabled but still shown as on, so the card does not suggest that the plug-in
    // is off.
    EXPECT_FALSE(system.enableSwitch()->isEnabled());
    EXPECT_TRUE(system.enableSwitch()->isChecked());
    EXPECT_EQ(system.enableSwitch()->toolTip(), localized("manager.builtinAlwaysOn")) << "the fixed switch says why";
    EXPECT_EQ(system.findChild<StatusPill*>(QStringLiteral("sourcePill"))->label()->fullText(),
              localized("source.builtin"));
    // The item is left out of the menu altogether, while a roll back that is not possible stays in
    // the menu as a disabled item.
    EXPECT_FALSE(menuHas(system, "uninstallAction"));
    EXPECT_TRUE(menuHas(system, "checkUpdateAction"));
    EXPECT_TRUE(menuHas(system, "viewLogsAction"));
    EXPECT_TRUE(menuHas(system, "policy-automatic"));

    ManagerPluginCard& notes = cardOf(page, kNotes);
    EXPECT_TRUE(notes.enableSwitch()->isEnabled());
    // The explanation belongs to the switch that cannot be used; on a usable one the tool tip is
    // empty.
    EXPECT_TRUE(notes.enableSwitch()->toolTip().isEmpty());
    EXPECT_TRUE(menuHas(notes, "uninstallAction"));
    EXPECT_EQ(notes.findChild<StatusPill*>(QStringLiteral("sourcePill"))->label()->fullText().toStdString(),
              L10n::format("source.repository", {L10n::isolated("official")}));
}

TEST_F(ManagerPageTest, TheUninstallDialogFitsItsButtonsTextsInBothLanguages)
{
    inEachLanguage([&](const std::string&) {
        ManagerPage& page = openPage();
        choose(cardOf(page, kNotes), "uninstallAction");
        UninstallDialog* dialog = page.uninstallDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        // The casts give the three buttons one common type, which the braced list needs for its
        // elements.
        for (QAbstractButton* button : {static_cast<QAbstractButton*>(dialog->keepDataButton()),
                                        static_cast<QAbstractButton*>(dialog->purgeDataButton()),
                                        static_cast<QAbstractButton*>(dialog->cancelButton())}) {
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_GE(button->width(), button->sizeHint().width()) << "the whole text is shown";
            // The button's corner is mapped into the dialog's coordinates, because geometry()
            // would be relative to the button's parent, which may be a nested widget.
            EXPECT_TRUE(dialog->rect().contains(QRect(button->mapTo(dialog, QPoint(0, 0)), button->size())));
        }
        EXPECT_GE(dialog->width(), 420);
        saveScreenshot(*dialog, "uninstall-dialog");
        // Answered before the page is deleted, so no open question is left when the next language
        // starts.
        click(*dialog->cancelButton());
        delete &page;
        model.reset();
    });
}

TEST_F(ManagerPageTest, TheSourcePillNamesTheRepositoryAsTheMarketDoes)
{
    ManagerPage& page = openPage([](FakeServices& services) {
        seedThree(services);
        // Built without fromRepository and given the source fake by hand, so that its repository
        // is the one the catalog entry below belongs to.
        PluginInstallation notes = fakeInstallation(kNotes, "Notes");
        notes.source = PluginSource::repository("fake");
        // Replaces the list set by seedThree, so this page has the two repository plug-ins and no
        // built-in one.
        services.setInstalled({notes, fromRepository(fakeInstallation(kTasks, "Tasks"))});
        services.setCatalog({fakeCatalogEntry("cn.example.offered", "Offered")}); // of "fake", named "Fake"
    });
    EXPECT_EQ(cardOf(page, kNotes).findChild<StatusPill*>(QStringLiteral("sourcePill"))->label()->fullText().toStdString(),
              L10n::format("source.repository", {L10n::isolated("Fake")}));
    // A repository the market has no entry of goes by its id.
    EXPECT_EQ(cardOf(page, kTasks).findChild<StatusPill*>(QStringLiteral("sourcePill"))->label()->fullText().toStdString(),
              L10n::format("source.repository", {L10n::isolated("official")}));
}

TEST_F(ManagerPageTest, RollBackIsOfferedOnlyWithAPreviousVersion)
{
    ManagerPage& page = openPage();
    // Notes was seeded with the previous version 1.1.0 and Tasks with none. The pill and the menu
    // item must agree on that in both cases.
    for (const auto& [pluginID, canRollBack] : {std::pair{kNotes, true}, std::pair{kTasks, false}}) {
        ManagerPluginCard& card = cardOf(page, pluginID);
        EXPECT_EQ(card.findChild<StatusPill*>(QStringLiteral("rollbackPill"))->isVisible(), canRollBack) << pluginID;
        click(*card.moreButton());
        EXPECT_EQ(card.moreMenu()->findChild<QAction*>(QStringLiteral("rollbackAction"))->isEnabled(), canRollBack)
            << pluginID;
        card.moreMenu()->close();
    }
}

TEST_F(ManagerPageTest, AnIncompatibleUpdateIsDisabledAtHalfOpacity)
{
    ManagerPage& page = openPage();
    PluginUpdateRow* tasks = rowOf(page, kTasks);
    PluginUpdateRow* notes = rowOf(page, kNotes);
    ASSERT_NE(tasks, nullptr);
    ASSERT_NE(notes, nullptr);
    EXPECT_FALSE(tasks->updateButton()->isEnabled());
    // The cast gives null both for no effect and for one of another kind, so the next line covers
    // both.
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(tasks->updateButton()->graphicsEffect());
    ASSERT_NE(dim, nullptr);
    EXPECT_DOUBLE_EQ(dim->opacity(), 0.5);
    // Mandatory and incompatible: both pills.
    EXPECT_NE(tasks->findChild<StatusPill*>(QStringLiteral("mandatoryPill")), nullptr);
    EXPECT_NE(tasks->findChild<StatusPill*>(QStringLiteral("incompatiblePill")), nullptr);

    EXPECT_TRUE(notes->updateButton()->isEnabled());
    // A usable button must have no effect at all, not merely one at full opacity.
    EXPECT_EQ(notes->updateButton()->graphicsEffect(), nullptr);
    EXPECT_EQ(notes->findChild<StatusPill*>(QStringLiteral("incompatiblePill")), nullptr);
    EXPECT_EQ(notes->findChild<TessraText*>(QStringLiteral("updateVersions"))->fullText(),
              QStringLiteral("1.2.0 \u2192 1.3.0"));
}

TEST_F(ManagerPageTest, WhileAnyPluginIsBusyNoUpdateCanStart)
{
    ManagerPage& page = openPage();
    auto* updateAll = page.findChild<TessraGlassActionButton*>(QStringLiteral("updateAllButton"));
    ASSERT_NE(updateAll, nullptr);
    EXPECT_TRUE(updateAll->isVisible());
    EXPECT_TRUE(updateAll->isEnabled());

    // The probe now holds this service call when it arrives, so the page can be examined in the
    // middle of an update.
    probe->close("updateFromRepository");
    click(*rowOf(page, kNotes)->updateButton());
    // Waits until the call is really being held; before that the page might not have been told of
    // the operation yet.
    ASSERT_TRUE(probe->awaitHeld("updateFromRepository"));
    QApplication::processEvents();

    // The busy row shows its spinner, every other update button and update-all are disabled.
    EXPECT_EQ(rowOf(page, kNotes)->updateButton(), nullptr);
    EXPECT_NE(rowOf(page, kNotes)->findChild<QWidget*>(QStringLiteral("updateSpinner")), nullptr);
    EXPECT_FALSE(rowOf(page, kTasks)->updateButton()->isEnabled());
    EXPECT_FALSE(updateAll->isEnabled());
    // The busy card shows the model's progress text and a disabled switch.
    ManagerPluginCard& notes = cardOf(page, kNotes);
    EXPECT_TRUE(notes.findChild<QWidget*>(QStringLiteral("pluginProgress"))->isVisible());
    // The page does not make up this text but shows the model's progress message for the plug-in.
    EXPECT_EQ(notes.findChild<TessraText*>(QStringLiteral("pluginProgressText"))->fullText(),
              localized("app.progress.checkingUpdates"));
    EXPECT_FALSE(notes.enableSwitch()->isEnabled());
    // Progress belongs to the busy plug-in alone; the card of Tasks must not show it.
    EXPECT_FALSE(cardOf(page, kTasks).findChild<QWidget*>(QStringLiteral("pluginProgress"))->isVisible());

    // An action the model ignores for the busy plug-in changes nothing on its card.
    choose(notes, "rollbackAction");
    QApplication::processEvents();
    // The menu item can still be chosen while the plug-in is busy, so it is the model that must
    // turn the request down before it reaches the service.
    EXPECT_EQ(calls("rollback"), 0);
    EXPECT_EQ(cardOf(page, kNotes).findChild<TessraText*>(QStringLiteral("pluginVersion"))->fullText(),
              QStringLiteral("v1.2.0"));

    // Releases the held call. The model can then settle, and the buttons and the switch must come
    // back to life.
    probe->open("updateFromRepository");
    ASSERT_TRUE(settles());
    // Still one call, so nothing asked for in the meantime was queued and run afterwards.
    EXPECT_EQ(calls("updateFromRepository"), 1);
    EXPECT_TRUE(rowOf(page, kNotes)->updateButton()->isEnabled());
    EXPECT_TRUE(updateAll->isEnabled());
    EXPECT_TRUE(cardOf(page, kNotes).enableSwitch()->isEnabled());
}

TEST_F(ManagerPageTest, UpdateAllUpdatesTheCompatibleEntries)
{
    ManagerPage& page = openPage();
    click(*page.findChild<TessraGlassActionButton*>(QStringLiteral("updateAllButton")));
    ASSERT_TRUE(handleEventsUntil([&] { return calls("updateFromRepository") == 1; }));
    // The first wait ends as soon as one call is made. Settling gives a wrongly started second one
    // time to show up before the count is read again.
    ASSERT_TRUE(settles());
    EXPECT_EQ(calls("updateFromRepository"), 1); // the incompatible Tasks is skipped
}

TEST_F(ManagerPageTest, AModelRefreshOfTheSwitchCallsNothing)
{
    ManagerPage& page = openPage();
    ASSERT_TRUE(cardOf(page, kNotes).enableSwitch()->isChecked());
    // The service's list is changed without the model, then reloaded through it. Index 0 is Notes,
    // the first entry of seedThree.
    auto installed = fake->installedPlugins();
    installed[0].enabled = false;
    fake->setInstalled(installed);
    model->reloadLists();
    ASSERT_TRUE(handleEventsUntil([&] { return !cardOf(page, kNotes).enableSwitch()->isChecked(); }));
    // One more round of events after the switch has moved, so a call set off by the moving switch
    // itself would be counted.
    QApplication::processEvents();
    EXPECT_EQ(calls("enable"), 0);
    EXPECT_EQ(calls("disable"), 0);
}

TEST_F(ManagerPageTest, AFailedActionShowsTheModelsErrorAndTheCardKeepsItsState)
{
    ManagerPage& page = openPage();
    // The exception pointer keeps the TessraError type, so the model handles it as it would an
    // error from the real service.
    probe->fail("disable", std::make_exception_ptr(TessraError::operationFailed("the disk is full")));
    click(*cardOf(page, kNotes).enableSwitch());
    ASSERT_TRUE(handleEventsUntil([&] { return calls("disable") == 1; }));
    ASSERT_TRUE(settles());
    // Searched for and not compared as a whole, since the model may put words of its own around
    // the reason.
    EXPECT_NE(toastText().find("the disk is full"), std::string::npos) << toastText();
    EXPECT_EQ(model->toasts().toast()->style, TessraToast::Style::error);
    // The click had moved the switch, so it must be set back to the state the plug-in still has.
    EXPECT_TRUE(cardOf(page, kNotes).enableSwitch()->isChecked());
}

TEST_F(ManagerPageTest, AnUpdatesPackageRefusalReadsInTheWindowsLanguage)
{
    // Runs the real package check and catches what it throws, so the expected texts come from the
    // program's own errors and not from ones made up here. Entries that pass give a null pointer,
    // which the loop rejects.
    const auto refusal = [](std::vector<ZipEntry> entries) {
        try {
            ZipArchive::validate(entries);
        } catch (...) {
            return std::current_exception();
        }
        return std::exception_ptr();
    };
    ZipEntry escaping;
    // The entry name climbs out of its folder with a parent step, which the package check refuses.
    escaping.name = "../escape";
    const struct {
        std::exception_ptr error;
        const char* english;
    } cases[] = {
        {refusal({}), "Plug-in package rejected: The plug-in package is empty"},
        {refusal({escaping}), "Invalid plug-in manifest: ZIP entry contains an illegal path component: ../escape"},
    };
    // Set before the page opens and kept until the test ends, because the errors are put into
    // words only when they are shown.
    const ScopedEnvironmentVariable english("LANGUAGE", std::string("en"));
    ManagerPage& page = openPage();
    // Both cases share one page, so the probe's count goes on rising: the first round waits for 1,
    // the second for 2.
    int attempts = 0;
    for (const auto& c : cases) {
        ASSERT_NE(c.error, nullptr);
        probe->fail("updateFromRepository", c.error);
        choose(cardOf(page, kNotes), "checkUpdateAction");
        ASSERT_TRUE(handleEventsUntil([&] { return calls("updateFromRepository") == attempts + 1; }));
        ++attempts;
        ASSERT_TRUE(settles());
        EXPECT_EQ(toastText(), c.english);
        EXPECT_FALSE(holdsChinese(toastText())) << toastText();
    }
}

TEST_F(ManagerPageTest, NamesVersionsAndErrorsFromOutsideShowAsPlainText)
{
    // Text that a label with automatic format detection would take for rich text, showing bold
    // letters and trying to load an image.
    const std::string markup = "<b>x</b><img src=\"file:///etc/hosts\">";
    ManagerPage& page = openPage([&](FakeServices& services) {
        PluginInstallation odd = fromRepository(fakeInstallation(kNotes, markup, "1.0<i>", true));
        odd.lastError = "<u>load failed</u>";
        services.setInstalled({odd});
        services.setUpdates({makeUpdate(kNotes, "1.0<i>", "<s>2</s>")});
    });
    ManagerPluginCard& card = cardOf(page, kNotes);
    for (const char* name : {"pluginName", "pluginVersion", "pluginErrorText"}) {
        const auto* label = card.findChild<TessraText*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        // The format is checked as well as the string, because fullText would be the same for a
        // label that renders the markup.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    }
    EXPECT_EQ(card.findChild<TessraText*>(QStringLiteral("pluginName"))->fullText().toStdString(), markup);
    EXPECT_EQ(card.findChild<TessraText*>(QStringLiteral("pluginErrorText"))->fullText(), QStringLiteral("<u>load failed</u>"));
    const auto* name = rowOf(page, kNotes)->findChild<TessraText*>(QStringLiteral("updateName"));
    // The row takes the name by a path of its own, so it is checked separately from the card.
    EXPECT_EQ(name->fullText().toStdString(), markup);
    EXPECT_EQ(name->textFormat(), Qt::PlainText);

    choose(card, "uninstallAction");
    const auto* message = page.uninstallDialog()->findChild<TessraText*>(QStringLiteral("uninstallMessage"));
    // The dialog puts the name into a sentence, so the message is searched for the unchanged
    // markup.
    EXPECT_NE(message->fullText().toStdString().find(markup), std::string::npos);
    click(*page.uninstallDialog()->cancelButton());
}

TEST_F(ManagerPageTest, UpdateRowsNameThePluginByRecordThenMarketThenID)
{
    ManagerPage& page = openPage([](FakeServices& services) {
        seedThree(services);
        services.setCatalog({fakeCatalogEntry("cn.example.offered", "Offered In The Market")});
        // Replaces the updates of seedThree with three: one for an installed plug-in, one known
        // only to the market and one known to neither.
        services.setUpdates({makeUpdate(kNotes, "1", "2"),
                             makeUpdate("cn.example.offered", "1", "2"),
                             makeUpdate("cn.example.ghost", "1", "2")});
    });
    // The name is sought in that order, and the last resort is the id itself, so a row is never
    // without a label.
    const std::pair<std::string, QString> cases[] = {
        {kNotes, QStringLiteral("Notes")},
        {"cn.example.offered", QStringLiteral("Offered In The Market")},
        {"cn.example.ghost", QStringLiteral("cn.example.ghost")},
    };
    for (const auto& [pluginID, name] : cases) {
        PluginUpdateRow* row = rowOf(page, pluginID);
        ASSERT_NE(row, nullptr) << pluginID;
        EXPECT_EQ(row->findChild<TessraText*>(QStringLiteral("updateName"))->fullText(), name);
    }
    const auto* title = page.findChild<TessraText*>(QStringLiteral("updatesTitle"));
    // The title counts the three entries, including the one that has no name. The number is passed
    // as a 64-bit integer, the type given to the formatter here.
    EXPECT_EQ(title->fullText().toStdString(), L10n::format("manager.updates.available", {std::int64_t{3}}));
}

TEST_F(ManagerPageTest, WithNothingInstalledTheEmptyStateLeadsToTheMarket)
{
    // An empty seed leaves the services without plug-ins and updates, so the grid, the update
    // section and the update-all button have nothing to show.
    ManagerPage& page = openPage([](FakeServices&) {});
    auto* empty = page.findChild<QWidget*>(QStringLiteral("managerEmpty"));
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->height(), 260);
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("cardGrid"))->isVisible());
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("updatesSection"))->isVisible());
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("updateAllButton"))->isVisible());
    click(*page.findChild<TessraGlassButton*>(QStringLiteral("emptyStateAction")));
    // Read right after the click, so the page must change the model's selection directly.
    EXPECT_EQ(model->selection().page, TessraAppModel::Selection::Page::market);
}

TEST_F(ManagerPageTest, UpdatesWithoutInstalledPluginsShowAboveTheEmptyState)
{
    ManagerPage& page = openPage([](FakeServices& services) {
        // The update is for a plug-in that is not installed, so the update section and the empty
        // state are needed at the same time.
        services.setUpdates({makeUpdate(kNotes, "1", "2")});
    });
    auto* updates = page.findChild<QWidget*>(QStringLiteral("updatesSection"));
    auto* empty = page.findChild<QWidget*>(QStringLiteral("managerEmpty"));
    ASSERT_TRUE(updates->isVisible());
    ASSERT_TRUE(empty->isVisible());
    EXPECT_LT(updates->geometry().bottom(), empty->geometry().top());
}

TEST_F(ManagerPageTest, TheGridBuildsOnlyTheCardsNearTheView)
{
    ManagerPage& page = openPage([](FakeServices& services) {
        std::vector<PluginInstallation> many;
        for (int index = 0; index < 500; ++index) {
            // Counting from 1000 keeps the numbers at four digits, so sorting the ids as text
            // gives the same order as the index: the last one is p1499.
            const std::string id = "cn.example.p" + std::to_string(1000 + index);
            many.push_back(fromRepository(fakeInstallation(id, "Plug-in " + std::to_string(index))));
        }
        services.setInstalled(std::move(many));
    });
    LazyCardGrid* grid = page.cardGrid();
    EXPECT_EQ(grid->count(), 500);
    // 500 cards in two columns make 250 rows of 168 with 249 gaps of 12 between them: 42000 + 2988
    // = 44988. The grid takes its full height although few cards exist, which gives the scroll bar
    // its proper range.
    EXPECT_EQ(grid->height(), 250 * 168 + 249 * 12);
    EXPECT_GT(grid->builtCount(), 0);
    EXPECT_LT(grid->builtCount(), 40);
    EXPECT_NE(grid->cardAt(0), nullptr);
    // cardAt gives null for a card that has not been built, so a caller has to expect that for a
    // valid index too.
    EXPECT_EQ(grid->cardAt(499), nullptr);

    auto* scroll = page.findChild<QScrollArea*>(QStringLiteral("managerScroll"));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // Scrolling only moves the view; the event round gives the grid the chance to build the cards
    // that came near.
    QApplication::processEvents();
    ASSERT_NE(grid->cardAt(499), nullptr);
    EXPECT_EQ(static_cast<ManagerPluginCard*>(grid->cardAt(499))->installation().id(), "cn.example.p1499");
    // Cards left far behind are given up again, so a pointer to a card must not be kept across
    // scrolling.
    EXPECT_EQ(grid->cardAt(0), nullptr);
    EXPECT_LT(grid->builtCount(), 40);
    // Two columns: 498 on the left, 499 on the right of the last row.
    EXPECT_LT(grid->cardAt(498)->x(), grid->cardAt(499)->x());
    EXPECT_EQ(grid->cardAt(499)->height(), ManagerPluginCard::kHeight);
}

TEST_F(ManagerPageTest, ScreenshotsInBothLanguages)
{
    inEachLanguage([this](const std::string&) {
        ManagerPage& page = openPage([](FakeServices& services) {
            seedThree(services);
            // Takes the seeded list back, alters it and stores it again. Index 1 is Tasks, which
            // gets an error text and a description too long for its two lines.
            auto installed = services.installedPlugins();
            installed[1].lastError = "Library failed to load";
            installed[1].manifest.description =
                "A long description that runs over more than two lines of the card so that it has to be cut at "
                "the end of the second line, however wide the window is.";
            PluginInstallation local = fakeInstallation("cn.example.a-rather-long-identifier-for-a-local-build",
                                                        "Local Build", "0.1.0", true, "network");
            // A third kind of source beside the repository and built-in ones, so the picture shows
            // the pill for each of them.
            local.source = PluginSource::localDev();
            installed.push_back(local);
            services.setInstalled(installed);
        });
        // The whole window is pictured and not just the page, and the image is read back to make
        // sure that a usable file was written.
        const QString path = saveScreenshot(*page.window(), "manager");
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
        delete &page;
        model.reset();
    });
}

} // namespace
} // namespace tessra::test
