/*
 * Shows a launcher settings page in a test window and checks its effects outside itself: the key
 * grab on the X server, the stored settings, the Dock and the posted notifications. The fixture
 * holds an in-memory Dock, a hot key manager and counters raised by two notification observers.
 * Its openPage builds the page over them, waits until the Dock state has been read and then zeroes
 * the configuration counter, so a test counts from that moment. Dock work ends through the event
 * loop, which is why the helpers wait for isDockBusy to clear before results are compared. Widgets
 * are found by object name, so renaming one in the page breaks these tests.
 */
#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegment.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegmentedControl.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Platform/Qt/LauncherSettings.h"
#include "Tessra/Dock/DockError.h"
#include "Tessra/Dock/ProgramDock.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/PageText.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/LauncherSettings/LauncherDockDialog.h"
#include "Tessra/Pages/LauncherSettings/LauncherSettingsPage.h"
#include "Tessra/Pages/LauncherSettings/LauncherSettingsText.h"
#include "Tessra/Pages/LauncherSettings/LauncherShortcutPicker.h"
#include "Tessra/Shell/AppDelegate.h"
#include "Tessra/Shell/LauncherControl.h"
#include "Tessra/Shell/DockIntegration.h"
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraCore/Foundation/NotificationCenter.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Host/PluginRegistry.h"

#include "tests/Tessra/WindowSupport/ToolPageColumn.h"
#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSlider>

#include <X11/keysym.h>

#include <atomic>
#include <mutex>

namespace tessra::test {
namespace {

using Shortcut = HotKeyManager::Shortcut;

/// A Dock that answers from memory, counting what it was asked; a set failure is thrown
/// by the next change.
class FakeDock final : public DockIntegration {
public:
    void refreshHelperIfNeeded() override {}
    [[nodiscard]] bool isReplaced() const override
    {
        // Counting happens inside a const query, which is why m_reads is mutable. A test can wait
        // for the count to rise and so know that the page has asked again.
        ++m_reads;
        return m_replaced;
    }
    void replaceLaunchpadTile() override { change(true); }
    void restoreLaunchpadTile() override { change(false); }

    // Sets the state without going through change(), so the count of changes stays as it was and a
    // pending failure is kept.
    void setReplaced(bool replaced) { m_replaced = replaced; }
    void failNextChangeWith(std::string message)
    {
        const std::lock_guard guard(m_lock);
        m_failure = std::move(message);
    }
    [[nodiscard]] int changes() const { return m_changes; }
    [[nodiscard]] int reads() const { return m_reads; }

private:
    void change(bool replaced)
    {
        // Counted before the failure is looked at, so an attempt that throws counts too: one
        // failed restore leaves changes() at 1.
        ++m_changes;
        const std::lock_guard guard(m_lock);
        if (m_failure) {
            // The exchange empties m_failure before the throw, so a set message fails a single
            // change and the next one goes through.
            const std::string message = *std::exchange(m_failure, std::nullopt);
            throw DockError(message);
        }
        // Reached only when nothing was thrown, so a failed change leaves the earlier state in
        // place.
        m_replaced = replaced;
    }

    // The flag and the counters are atomic and the message has a lock, so the page may call the
    // Dock from another thread while the test reads the results.
    std::atomic<bool> m_replaced = false;
    std::atomic<int> m_changes = 0;
    mutable std::atomic<int> m_reads = 0;
    std::mutex m_lock;
    std::optional<std::string> m_failure;
};

// Fixture for the settings page. A test may prepare dock or hotKeys first and then calls openPage,
// which sets page and window for the other helpers.
class LauncherSettingsPageTest : public WindowTest {
protected:
    LauncherSettingsPageTest()
        : WindowTest(true)
    {
        TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore::shared());
        // Settings persist between tests, so a shortcut or Dock preference stored by an earlier
        // one would otherwise decide what the page shows first.
        QSettings().clear();
    }

    void TearDown() override
    {
        // The page was built over *hotKeys, so the windows go first and the manager second. In the
        // reverse order a page could still be alive over a destroyed manager.
        destroyWindows();
        hotKeys.reset();
    }

    std::shared_ptr<FakeDock> dock = std::make_shared<FakeDock>();
    FakeModel model = makeModel();
    std::unique_ptr<HotKeyManager> hotKeys;
    // Neither pointer owns anything. Both are set anew by openPage, so after destroyWindows a test
    // has to open the page again before it uses find, note or picker.
    LauncherSettingsPage* page = nullptr;
    QWidget* window = nullptr;
    std::vector<TessraToast> toasts;
    int configChanges = 0;
    int showRequests = 0;
    // The observers are declared after the counters they raise. Members are destroyed in reverse
    // order, so the counters are still there for as long as an observer can be called.
    NotificationObserver configObserver = NotificationCenter::defaultCenter().addObserver(
        std::string(LauncherControl::kConfigChangedNotification), [this](const Notification&) { ++configChanges; });
    NotificationObserver showObserver = NotificationCenter::defaultCenter().addObserver(
        std::string(LauncherControl::kShowRequestedNotification), [this](const Notification&) { ++showRequests; });

    /// The page as the tool page holds it, under its toolbar; `programDock` gives it the
    /// program's Dock integration.
    LauncherSettingsPage& openPage(bool programDock = false)
    {
        // A manager that the test has already made is kept, which lets a test register a shortcut
        // of its own before the page first reads the current one.
        if (!hotKeys)
            hotKeys = std::make_unique<HotKeyManager>();
        recordToasts(model.model->toasts(), toasts);
        ToolPageColumn frame(currentScreenshotLanguage() == "en" ? QStringLiteral("Launchpad") : QStringLiteral("启动台"));
        // A null Dock makes the page turn to the program's own, so programDock = true passes
        // nullptr and false passes the in-memory one.
        page = new LauncherSettingsPage(model.model.get(), frame.toolbar, *hotKeys, programDock ? nullptr : dock, frame.holder);
        frame.column->addWidget(page);
        window = &showInWindow(frame.root, {900, 640});
        EXPECT_TRUE(waitForDock());
        // Cleared after the first Dock read, so notifications posted while the page opens are left
        // out. The toasts and showRequests are not cleared here.
        configChanges = 0;
        return *page;
    }

    // Runs the event loop until the page reports no Dock work. The result is false if that does
    // not happen in time, so callers check it.
    bool waitForDock() { return handleEventsUntil([&] { return !page->isDockBusy(); }); }

    template <class Widget = QAbstractButton>
    Widget* find(const QString& name) const
    {
        // The search starts at the window and not at the page, because the toolbar lies outside
        // the page. A missing name is recorded as a failure with its text.
        auto* found = window->findChild<Widget*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    LauncherShortcutPicker* picker() const { return find<LauncherShortcutPicker>(QStringLiteral("launcherSettings.shortcutPicker")); }

    /// Chooses `shortcut` in the picker's menu, as a person does.
    void choose(Shortcut shortcut) const
    {
        QMenu* menu = picker()->menu();
        // The menu's actions carry the shortcut's raw value as object name, so the lookup depends
        // neither on the language nor on the item's position.
        QAction* action = menu->findChild<QAction*>(QString::fromUtf8(rawValue(shortcut).data()));
        ASSERT_NE(action, nullptr);
        action->trigger();
    }

    [[nodiscard]] QString note() const
    {
        auto* label = find<TessraText>(QStringLiteral("launcherSettings.note"));
        // A hidden label counts as no note, whatever text it still holds. The full text is
        // returned, so a note cut to fit the width compares as a whole.
        return label->isVisible() ? label->fullText() : QString();
    }

    [[nodiscard]] static QString storedText(const char* key)
    {
        // Opens the launcher's own INI file and not the default QSettings store. Grouping and icon
        // size are in this file; the hot key and the Dock preference are looked up in the default
        // store.
        return QSettings(QString::fromStdString(LauncherSettings::path().string()), QSettings::IniFormat)
            .value(QLatin1String(key))
            .toString();
    }

    [[nodiscard]] static QString fileText()
    {
        // Compares as raw text, so even a rewrite with equal values would show if it changed the
        // layout. A file that cannot be opened gives an empty string, which covers the case of no
        // file.
        QFile file(QString::fromStdString(LauncherSettings::path().string()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QSlider* slider() const { return find<QSlider>(QStringLiteral("launcherSettings.iconSize")); }
    QString sizeText() const { return find<TessraText>(QStringLiteral("launcherSettings.iconSizeValue"))->fullText(); }

    /// Presses the Dock button and answers the question with `button`.
    void answerDock(const char* button)
    {
        find(QStringLiteral("launcherSettings.dockButton"))->click();
        // The dialog is asked for after the click, since the click is what opens it. The two waits
        // that follow cover its appearance and then the Dock work its answer starts.
        LauncherDockDialog* dialog = page->dockDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(handleEventsUntil([&] { return dialog->isVisible(); }));
        dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        ASSERT_TRUE(waitForDock());
    }
};

TEST_F(LauncherSettingsPageTest, AChosenShortcutIsHeldByTheServerAndAnnouncedOnce)
{
    openPage();
    // With the settings cleared, ⌥⌘Space is the shortcut in force, which is also why index 0 is
    // the checked item below.
    EXPECT_EQ(picker()->shownLabel(), QStringLiteral("⌥⌘Space"));
    const auto items = picker()->menu()->actions();
    ASSERT_EQ(items.size(), 6);
    const QStringList labels{QStringLiteral("⌥⌘Space"), QStringLiteral("⌥Space"), QStringLiteral("⌃Space"),
                             QStringLiteral("⌃⌥L"), QStringLiteral("F4"), PageText::localized("hotkey.disabled")};
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(items[index]->text(), labels[index]);
        EXPECT_EQ(items[index]->isChecked(), index == 0);
    }

    choose(Shortcut::controlSpace);
    EXPECT_EQ(hotKeys->current(), Shortcut::controlSpace);
    EXPECT_TRUE(hotKeys->hasHotKey());
    // The X server refuses a key grab that another client holds. A second client failing to grab
    // Control+Space therefore shows that the grab reached the server and is not just a value in
    // the manager.
    OtherXClient other;
    EXPECT_FALSE(other.grab(XK_space, XCB_MOD_MASK_CONTROL)) << "the page's shortcut holds the combination";
    EXPECT_EQ(picker()->shownLabel(), QStringLiteral("⌃Space"));
    EXPECT_TRUE(picker()->menu()->actions()[2]->isChecked());
    EXPECT_EQ(note(), QString());
    EXPECT_EQ(configChanges, 1);
}

TEST_F(LauncherSettingsPageTest, ACombinationAnotherClientHoldsFallsBackWithTheConflictNote)
{
    OtherXClient other;
    // Taken before the page asks for it, so the page's own grab of Control+Space must fail.
    ASSERT_TRUE(other.grab(XK_space, XCB_MOD_MASK_CONTROL));
    hotKeys = std::make_unique<HotKeyManager>();
    // Starts from ⌥Space and not from the default. Ending on ⌥⌘Space then shows a fall back to the
    // default and not a return to the shortcut held before.
    ASSERT_TRUE(hotKeys->registerShortcut(Shortcut::optionSpace));
    openPage();

    choose(Shortcut::controlSpace);
    EXPECT_EQ(hotKeys->current(), Shortcut::optionCommandSpace);
    EXPECT_EQ(picker()->shownLabel(), QStringLiteral("⌥⌘Space"));
    const QString conflict = LauncherSettingsText::format("settings.shortcut.conflict", {"⌃Space", "⌥⌘Space"});
    EXPECT_EQ(note(), conflict);
    // The fall back is itself a change, from ⌥Space to ⌥⌘Space, so it is announced once although
    // the wanted combination was refused.
    EXPECT_EQ(configChanges, 1);

    // The shortcut in force again: nothing registered, nothing posted, the note kept.
    choose(Shortcut::optionCommandSpace);
    EXPECT_EQ(note(), conflict);
    EXPECT_EQ(configChanges, 1);
    EXPECT_EQ(hotKeys->current(), Shortcut::optionCommandSpace);
}

TEST_F(LauncherSettingsPageTest, DisabledAlwaysTakesAndF4HeldElsewhereGivesItsNoteWithoutANotification)
{
    OtherXClient other;
    ASSERT_TRUE(other.grab(XK_F4, 0));
    openPage();

    choose(Shortcut::f4);
    // F4 stays the current choice although another client holds the key, unlike Control+Space in
    // the test above, which gave way to the default.
    EXPECT_EQ(hotKeys->current(), Shortcut::f4);
    EXPECT_EQ(picker()->shownLabel(), QStringLiteral("F4"));
    EXPECT_EQ(note(), LauncherSettingsText::string("settings.shortcut.f4Permission"));
    EXPECT_EQ(configChanges, 0);

    choose(Shortcut::disabled);
    EXPECT_EQ(hotKeys->current(), Shortcut::disabled);
    EXPECT_FALSE(hotKeys->hasHotKey());
    EXPECT_EQ(picker()->shownLabel(), PageText::localized("hotkey.disabled"));
    EXPECT_EQ(note(), QString()) << "a change clears the note";
    // This one comes from choosing disabled; the count was still 0 after the choice of F4.
    EXPECT_EQ(configChanges, 1);
}

TEST_F(LauncherSettingsPageTest, TheStoredIconSizeIsShownClampedAndRewrittenOnlyByTheUser)
{
    // A positive size is limited to 56 to 120, so 200 shows 120 and 10 shows 56. Zero, a negative
    // number, no value and text give the default of 80, index (80 - 56) / 8 = 3. A size between
    // two steps keeps its text: 90 shows as 90 pt while the slider stands at 4, since (90 - 56) /
    // 8 is 4.25.
    const struct {
        const char* stored;
        QString shown;
        int index;
    } cases[] = {
        {"200", QStringLiteral("120 pt"), 8}, {"10", QStringLiteral("56 pt"), 0}, {"0", QStringLiteral("80 pt"), 3},
        {"-5", QStringLiteral("80 pt"), 3},  {nullptr, QStringLiteral("80 pt"), 3}, {"abc", QStringLiteral("80 pt"), 3},
        {"90", QStringLiteral("90 pt"), 4},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.stored != nullptr ? item.stored : "missing");
        // Removes what the previous case stored, so the missing case really starts without a file.
        std::filesystem::remove(LauncherSettings::path());
        if (item.stored != nullptr) {
            // The object lives only in this block. Its destructor writes the value to disk, so the
            // file text taken below already contains it.
            QSettings settings(QString::fromStdString(LauncherSettings::path().string()), QSettings::IniFormat);
            settings.setValue(QLatin1String(LauncherSettings::kIconSizeKey.data()), QString::fromLatin1(item.stored));
        }
        const QString before = fileText();
        destroyWindows();
        openPage();
        EXPECT_EQ(sizeText(), item.shown);
        EXPECT_EQ(slider()->value(), item.index);
        EXPECT_EQ(fileText(), before) << "showing the page writes nothing";
    }

    // Only the nine steps, each stored as it is reached; reset stores 80.
    EXPECT_EQ(slider()->minimum(), 0);
    EXPECT_EQ(slider()->maximum(), 8);
    EXPECT_EQ(slider()->width(), LauncherSettingsPage::kSliderWidth);
    for (int index = 0; index <= 8; ++index)
        EXPECT_EQ(LauncherSettingsPage::iconSizeAt(index), 56 + 8 * index);
    // The last case left 90 with the slider at 4. One step up gives index 5, and 56 + 8 * 5 = 96.
    slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(storedText("TessraLauncherIconSize"), QStringLiteral("96"));
    EXPECT_EQ(sizeText(), QStringLiteral("96 pt"));
    slider()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(storedText("TessraLauncherIconSize"), QStringLiteral("120"));
    find(QStringLiteral("launcherSettings.resetIconSize"))->click();
    EXPECT_EQ(storedText("TessraLauncherIconSize"), QStringLiteral("80"));
    EXPECT_EQ(sizeText(), QStringLiteral("80 pt"));
    EXPECT_EQ(slider()->value(), 3);
    EXPECT_EQ(configChanges, 0) << "the launcher reads the size when it shows";
}

TEST_F(LauncherSettingsPageTest, GroupingReachesTheLauncherFileWithOneNotificationAndAReloadChangesNothing)
{
    openPage();
    auto* grouping = find<TessraGlassSegmentedControl>(QStringLiteral("launcherSettings.grouping"));
    ASSERT_EQ(grouping->segments().size(), 2u);
    EXPECT_EQ(grouping->selection().toString(), QStringLiteral("custom"));
    // Index 1 is the category segment; the size check above guards this access.
    grouping->segments()[1]->click();
    EXPECT_EQ(storedText("TessraLauncherGroupingMode"), QStringLiteral("category"));
    EXPECT_EQ(LauncherSettings::storedGroupingMode(), LauncherSettings::GroupingMode::category);
    EXPECT_EQ(configChanges, 1) << "the page's own re-read posts nothing more";

    // A reload, also one for another program's change, rewrites nothing and posts nothing.
    hotKeys->setDockReplacementActive(false);
    // Taken from both stores, the launcher's file and the hot key in the default settings, so a
    // rewrite in either would be noticed below.
    const QString before = fileText();
    const QVariant stored = QSettings().value(QStringLiteral("TessraLauncherHotKey"));
    // The test's own observer hears this post too, which accounts for the second unit in the count
    // below.
    NotificationCenter::defaultCenter().post(std::string(LauncherControl::kConfigChangedNotification));
    EXPECT_TRUE(waitForDock());
    page->reloadState();
    EXPECT_TRUE(waitForDock());
    EXPECT_EQ(configChanges, 1 + 1) << "only the test's own post";
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(QSettings().value(QStringLiteral("TessraLauncherHotKey")), stored);
    EXPECT_EQ(grouping->selection().toString(), QStringLiteral("category"));
}

TEST_F(LauncherSettingsPageTest, ARegistryChangeReReadsOnlyTheDockState)
{
    openPage();
    auto* status = find<TessraText>(QStringLiteral("launcherSettings.dockStatus"));
    EXPECT_EQ(status->fullText(), LauncherSettingsText::string("settings.dock.system"));
    // Changed behind the page's back: only the Dock state follows a registry change.
    dock->setReplaced(true);
    LauncherSettings::setIconSize(112);
    // The count is taken before the post and must rise. Waiting for isDockBusy alone could succeed
    // before the new read has begun.
    const int reads = dock->reads();
    NotificationCenter::defaultCenter().post(std::string(PluginRegistry::didChangeNotification));
    ASSERT_TRUE(handleEventsUntil([&] { return dock->reads() > reads && !page->isDockBusy(); }));
    EXPECT_EQ(status->fullText(), LauncherSettingsText::string("settings.dock.replaced"));
    EXPECT_EQ(find(QStringLiteral("launcherSettings.dockButton"))->text(), LauncherSettingsText::string("action.restoreDock"));
    EXPECT_EQ(sizeText(), QStringLiteral("80 pt")) << "the icon size is not read again";
    EXPECT_EQ(configChanges, 0);
}

TEST_F(LauncherSettingsPageTest, TheToolbarButtonAsksForTheLauncherOnce)
{
    openPage();
    find(QStringLiteral("launcherSettings.openLauncher"))->click();
    // Checked straight after the click without running the event loop, so the request must be
    // posted during the click. Opening the page must not have posted one either, since openPage
    // does not reset this counter.
    EXPECT_EQ(showRequests, 1);
    EXPECT_EQ(configChanges, 0);
}

TEST_F(LauncherSettingsPageTest, TheDockQuestionPutsConfirmFirstAndAReplaceIsStoredAndAnnounced)
{
    openPage();
    find(QStringLiteral("launcherSettings.dockButton"))->click();
    LauncherDockDialog* dialog = page->dockDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->confirmButton()->text(), LauncherSettingsText::string("action.replace"));
    EXPECT_EQ(dialog->cancelButton()->text(), LauncherSettingsText::string("action.cancel"));
    EXPECT_LT(dialog->confirmButton()->x(), dialog->cancelButton()->x());
    // Confirm stands on the left, yet Cancel is the default button, so Return does not replace the
    // tile.
    EXPECT_TRUE(dialog->cancelButton()->isDefault());
    dialog->cancelButton()->click();
    ASSERT_TRUE(waitForDock());
    // A cancelled question must not reach the Dock at all, which the count shows better than the
    // unchanged state would.
    EXPECT_EQ(dock->changes(), 0);

    answerDock("confirmButton");
    EXPECT_EQ(dock->changes(), 1);
    EXPECT_TRUE(page->dockReplaced());
    // Besides the tile, a replace is recorded in the default settings and in the hot key manager;
    // the two checks here cover both.
    EXPECT_TRUE(QSettings().value(QLatin1String(AppDelegate::kDockReplacementPreferredKey)).toBool());
    EXPECT_TRUE(hotKeys->dockReplacementActive());
    EXPECT_EQ(configChanges, 1);
    EXPECT_EQ(find(QStringLiteral("launcherSettings.dockButton"))->text(), LauncherSettingsText::string("action.restoreDock"));

    // Restoring asks its own question.
    find(QStringLiteral("launcherSettings.dockButton"))->click();
    ASSERT_NE(page->dockDialog(), nullptr);
    EXPECT_EQ(page->dockDialog()->confirmButton()->text(), LauncherSettingsText::string("action.restore"));
    // Turned down, so the test ends without a restore having been asked for.
    page->dockDialog()->reject();
}

TEST_F(LauncherSettingsPageTest, AFailedDockChangeShowsItsErrorAndChangesNothing)
{
    dock->setReplaced(true);
    openPage();
    // Set after the page has opened. Reading the state does not use up the failure; the restore
    // confirmed below does.
    dock->failNextChangeWith("程序坞偏好设置无法读取");
    answerDock("confirmButton");
    EXPECT_EQ(dock->changes(), 1);
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back().style, TessraToast::Style::error);
    EXPECT_EQ(toasts.back().text, QStringLiteral("程序坞偏好设置无法读取"));
    EXPECT_FALSE(QSettings().contains(QLatin1String(AppDelegate::kDockReplacementPreferredKey)));
    EXPECT_EQ(configChanges, 0);
    // The Dock threw before it changed its state, so the page must still show it as replaced and
    // offer the restore again.
    EXPECT_TRUE(page->dockReplaced());
    EXPECT_EQ(find<TessraText>(QStringLiteral("launcherSettings.dockStatus"))->fullText(),
              LauncherSettingsText::string("settings.dock.replaced"));
    EXPECT_TRUE(find(QStringLiteral("launcherSettings.dockButton"))->isEnabled());
}

TEST_F(LauncherSettingsPageTest, TheRealInstallerWithoutADockFileEndsInItsErrorText)
{
    openPage(true);
    // No Dock was installed for the program here, so the click goes to the real integration and
    // ends in the error for a missing system entry.
    answerDock("confirmButton");
    ASSERT_TRUE(handleEventsUntil([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts.back().text, PageText::localized("dock.error.noSystemEntry"));
    EXPECT_FALSE(QSettings().contains(QLatin1String(AppDelegate::kDockReplacementPreferredKey)));
    EXPECT_EQ(configChanges, 0);
    EXPECT_FALSE(page->dockReplaced());
}

TEST_F(LauncherSettingsPageTest, WithoutADockOfItsOwnThePageUsesTheProgramsOne)
{
    // Makes the in-memory Dock the program's one while this object lives. It comes before
    // openPage, so it is in place when the page needs it; the change count then shows which Dock
    // was used.
    const ProgramDock::Scope installed(dock);
    openPage(true);
    answerDock("confirmButton");
    EXPECT_EQ(dock->changes(), 1);
    EXPECT_TRUE(page->dockReplaced());
    EXPECT_EQ(configChanges, 1);
}

TEST_F(LauncherSettingsPageTest, ScreenshotsInBothLanguages)
{
    OtherXClient other;
    ASSERT_TRUE(other.grab(XK_F4, 0)) << "the F4 note shows";
    inEachLanguage([this](const std::string&) {
        // Windows before manager, as in TearDown; openPage then makes both again in the language
        // of this round.
        destroyWindows();
        hotKeys.reset();
        openPage();
        hotKeys->setDockReplacementActive(false);
        choose(Shortcut::f4);
        QTest::qWait(50);
        // The note and the status are the texts whose length differs most visibly with the
        // language, so they are checked for being cut as well as pictured.
        for (const char* name : {"launcherSettings.note", "launcherSettings.dockStatus"})
            EXPECT_TRUE(showsWholeText(*find<TessraText>(QString::fromLatin1(name)))) << name;
        EXPECT_FALSE(QImage(saveScreenshot(*window, "launcher-settings")).isNull());
        // Choosing the shortcut already in force changes nothing, so F4 is given up here and
        // choosing it in the next round is again a real change that brings its note.
        choose(Shortcut::optionCommandSpace);
    });
}

} // namespace
} // namespace tessra::test
