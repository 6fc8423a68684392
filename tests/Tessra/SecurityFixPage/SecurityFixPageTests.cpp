#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/SecurityFix/SecurityFixAppRow.h"
#include "Tessra/Pages/SecurityFix/SecurityFixDropArea.h"
#include "Tessra/Pages/SecurityFix/SecurityFixPage.h"
#include "Tessra/Pages/SecurityFix/SecurityFixText.h"
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"

#include "tests/Support/Quarantine.h"
#include "tests/Support/RecordingWorkspace.h"
#include "tests/Tessra/WindowSupport/ToolPageColumn.h"
#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <condition_variable>
#include <fstream>
#include <mutex>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

/// Holds the calls that pass through it until released.
class Gate final {
public:
    void pass()
    {
        std::unique_lock lock(m_lock);
        ++m_waiting;
        m_changed.wait(lock, [this] { return m_open; });
        --m_waiting;
    }
    void open()
    {
        const std::lock_guard guard(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    [[nodiscard]] int waiting() const
    {
        const std::lock_guard guard(m_lock);
        return m_waiting;
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
    int m_waiting = 0;
};

class SecurityFixPageTest : public WindowTest {
protected:
    SecurityFixPageTest() { TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore::shared()); }

    void TearDown() override
    {
        gate->open();
        destroyWindows();
    }

    ScopedEnvironmentVariable state{"TESSRA_STANDIN_STATE_DIR", (home / "standin-state").string()};
    ScopedEnvironmentVariable admin{"TESSRA_STANDIN_ADMIN", "direct"};
    ScopedRecordingWorkspace workspace;
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    FakeModel model = makeModel();
    SecurityFixPage* page = nullptr;
    QWidget* window = nullptr;
    std::vector<TessraToast> toasts;
    /// What the chooser seam gives back; none: the user cancels.
    std::optional<fs::path> chooserAnswer;
    int chooserOpened = 0;

    /// The real service, with the chooser answered by the test.
    SecurityFixCalls calls()
    {
        SecurityFixCalls calls = SecurityFixCalls::standard();
        calls.chooseApplication = [this](QWidget*, SecurityFixCalls::ChosenPath chosen) {
            ++chooserOpened;
            if (chooserAnswer)
                chosen(*chooserAnswer);
        };
        return calls;
    }

    SecurityFixPage& openPage(SecurityFixCalls pageCalls)
    {
        recordToasts(model.model->toasts(), toasts);
        ToolPageColumn frame(currentScreenshotLanguage() == "en" ? QStringLiteral("Security Fix") : QStringLiteral("安全修复"));
        page = new SecurityFixPage(model.model.get(), frame.toolbar, std::move(pageCalls), frame.holder);
        frame.column->addWidget(page);
        window = &showInWindow(frame.root, {980, 640});
        return *page;
    }

    SecurityFixPage& openAndRead()
    {
        openPage(calls());
        EXPECT_TRUE(handleEventsUntil([&] { return page->anySourceEnabled().has_value(); }));
        return *page;
    }

    template <class Widget = QAbstractButton>
    Widget* find(const QString& name) const
    {
        auto* found = window->findChild<Widget*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QAbstractButton* button(const char* name) const { return find(QString::fromLatin1(name)); }
    QString text(const char* name) const { return find<TessraText>(QString::fromLatin1(name))->fullText(); }

    /// Drops `urls` on the drop area as the window system delivers it; whether it was taken.
    bool drop(const QList<QUrl>& urls, bool withURLs = true)
    {
        QMimeData data;
        if (withURLs)
            data.setUrls(urls);
        else
            data.setText(QStringLiteral("plain text"));
        auto* area = find<SecurityFixDropArea>(QStringLiteral("securityFix.dropArea"));
        const QPointF centre = area->rect().center();
        QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        if (!enter.isAccepted())
            return false;
        EXPECT_TRUE(area->isDropTargeted());
        QDropEvent event(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &event);
        EXPECT_FALSE(area->isDropTargeted());
        return event.isAccepted();
    }

    bool waitIdle() { return handleEventsUntil([&] { return !page->isBusy(); }); }

    /// The stand-in's state read by a page action: waits for it to be `enabled`.
    bool waitForState(bool enabled) { return handleEventsUntil([&] { return page->anySourceEnabled() == enabled; }); }

    /// A quarantined application bundle in the test's folder.
    fs::path makeBundle(const std::string& name)
    {
        const fs::path bundle = home / "Apps" / name;
        fs::create_directories(bundle / "Contents/MacOS");
        std::ofstream(bundle / "Contents/MacOS/App") << "#!/bin/sh\n";
        setQuarantine(bundle);
        return bundle;
    }
};

TEST_F(SecurityFixPageTest, TheStateIsUnknownUntilTheFirstReadThenEnableAndDisableAreReadBack)
{
    SecurityFixCalls held = calls();
    held.isAnySourceEnabled = [gate = gate, read = held.isAnySourceEnabled] {
        gate->pass();
        return read();
    };
    openPage(held);
    ASSERT_TRUE(handleEventsUntil([&] { return gate->waiting() == 1; }));
    EXPECT_EQ(text("securityFix.statusText"), SecurityFixText::string("status.unknown"));
    EXPECT_EQ(text("securityFix.badgeText"), SecurityFixText::string("status.badge.unknown"));
    EXPECT_EQ(find<TessraSymbolView>(QStringLiteral("securityFix.calloutSymbol"))->systemName(), QStringLiteral("xmark.circle"));
    EXPECT_TRUE(button("securityFix.enable")->isEnabled());
    EXPECT_TRUE(button("securityFix.disable")->isEnabled());
    EXPECT_FALSE(button("securityFix.repair")->isEnabled());
    gate->open();
    ASSERT_TRUE(waitForState(false));
    EXPECT_EQ(text("securityFix.statusText"), SecurityFixText::string("status.anySource.off"));
    EXPECT_EQ(text("securityFix.badgeText"), SecurityFixText::string("status.badge.off"));
    EXPECT_TRUE(button("securityFix.enable")->isEnabled());
    EXPECT_FALSE(button("securityFix.disable")->isEnabled());

    button("securityFix.enable")->click();
    EXPECT_TRUE(page->isBusy()) << "set in the click";
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(waitForState(true));
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back().style, TessraToast::Style::success);
    EXPECT_EQ(toasts.back().text, SecurityFixText::string("toast.anySourceEnabled"));
    EXPECT_EQ(text("securityFix.badgeText"), SecurityFixText::string("status.badge.on"));
    EXPECT_EQ(find<TessraSymbolView>(QStringLiteral("securityFix.calloutSymbol"))->systemName(),
              QStringLiteral("checkmark.circle.fill"));
    EXPECT_FALSE(button("securityFix.enable")->isEnabled());
    EXPECT_TRUE(button("securityFix.disable")->isEnabled());

    button("securityFix.disable")->click();
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(waitForState(false));
    EXPECT_EQ(toasts.back().text, SecurityFixText::string("toast.anySourceDisabled"));
}

TEST_F(SecurityFixPageTest, ACancelledPromptShowsItsTextAndAConfirmationInSettingsOpensThem)
{
    openAndRead();
    {
        ScopedEnvironmentVariable cancel("TESSRA_STANDIN_ADMIN", "cancel");
        button("securityFix.enable")->click();
        ASSERT_TRUE(waitIdle());
        ASSERT_FALSE(toasts.empty());
        EXPECT_EQ(toasts.back().style, TessraToast::Style::error);
        EXPECT_EQ(toasts.back().text, QStringLiteral("execution error: User canceled. (-128)"));
        QTest::qWait(100);
        EXPECT_EQ(page->anySourceEnabled(), false);
    }
    EXPECT_TRUE(workspace.workspace->opened().empty());

    ScopedEnvironmentVariable confirm("TESSRA_STANDIN_SPCTL_CONFIRM", "1");
    button("securityFix.enable")->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(toasts.back().style, TessraToast::Style::info);
    EXPECT_EQ(toasts.back().text, SecurityFixText::string("toast.confirmSettings"));
    EXPECT_EQ(workspace.workspace->opened(),
              (std::vector<std::string>{"x-apple.systempreferences:com.apple.preference.security?Security"}));
    QTest::qWait(100);
    EXPECT_EQ(page->anySourceEnabled(), false);
}

TEST_F(SecurityFixPageTest, WhileBusyOnlyTheDropAreaChooseAndClearStayUsable)
{
    SecurityFixCalls held = calls();
    held.setAnySourceEnabled = [gate = gate, change = held.setAnySourceEnabled](bool enabled) {
        gate->pass();
        change(enabled);
    };
    openPage(held);
    ASSERT_TRUE(handleEventsUntil([&] { return page->anySourceEnabled().has_value(); }));
    button("securityFix.enable")->click();
    ASSERT_TRUE(handleEventsUntil([&] { return gate->waiting() == 1; }));
    EXPECT_TRUE(page->isBusy());
    EXPECT_TRUE(find<TessraProgressSpinner>(QStringLiteral("securityFix.busy"))->isVisible());
    for (const char* name : {"securityFix.refresh", "securityFix.enable", "securityFix.disable", "securityFix.repair"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    EXPECT_TRUE(find<SecurityFixDropArea>(QStringLiteral("securityFix.dropArea"))->isEnabled());
    EXPECT_TRUE(button("securityFix.choose")->isEnabled());
    chooserAnswer = makeBundle("Busy.app");
    button("securityFix.choose")->click();
    ASSERT_EQ(page->selectedApp(), chooserAnswer);
    EXPECT_FALSE(button("securityFix.repair")->isEnabled());
    EXPECT_TRUE(button("securityFix.clear")->isEnabled());
    button("securityFix.clear")->click();
    EXPECT_FALSE(page->selectedApp().has_value());

    gate->open();
    ASSERT_TRUE(waitIdle());
    EXPECT_FALSE(find<TessraProgressSpinner>(QStringLiteral("securityFix.busy"))->isVisible());
    EXPECT_TRUE(button("securityFix.refresh")->isEnabled());
}

TEST_F(SecurityFixPageTest, OnlyTheFirstDroppedURLCountsAndOnlyWhenItIsAnApplication)
{
    openAndRead();
    const fs::path apps = home / "Apps";
    const auto url = [&](const std::string& name) { return QUrl::fromLocalFile(QString::fromStdString((apps / name).string())); };
    const struct {
        const char* name;
        QList<QUrl> urls;
        std::optional<fs::path> selected;
    } cases[] = {
        {"two applications", {url("Foo.app"), url("Bar.app")}, apps / "Foo.app"},
        {"a trailing slash", {QUrl::fromLocalFile(QString::fromStdString((apps / "Foo.app").string()) + "/")}, apps / "Foo.app"},
        {"a document first", {url("doc.txt"), url("Bar.app")}, std::nullopt},
        {"upper case", {url("FOO.APP")}, std::nullopt},
        {"a remote URL", {QUrl(QStringLiteral("https://example.com/Foo.app"))}, std::nullopt},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        if (page->selectedApp())
            button("securityFix.clear")->click();
        EXPECT_TRUE(drop(item.urls)) << "accepted whatever it holds";
        EXPECT_EQ(page->selectedApp(), item.selected);
    }
    if (page->selectedApp())
        button("securityFix.clear")->click();
    EXPECT_FALSE(drop({}, false)) << "no URLs: refused";
    EXPECT_FALSE(page->selectedApp().has_value());

    // The chooser's answer follows the same rule; a cancelled choice keeps the selection.
    chooserAnswer = apps / "Chosen.app";
    button("securityFix.choose")->click();
    EXPECT_EQ(page->selectedApp(), chooserAnswer);
    chooserAnswer.reset();
    button("securityFix.clear")->click();
    chooserAnswer = apps / "Notes";
    QTest::mouseClick(find<SecurityFixDropArea>(QStringLiteral("securityFix.dropArea")), Qt::LeftButton);
    EXPECT_EQ(chooserOpened, 2) << "a click on the area chooses too";
    EXPECT_FALSE(page->selectedApp().has_value());
}

TEST_F(SecurityFixPageTest, AHostileBundleNameIsRepairedByDropAndByTheChooserAndRunsNothing)
{
    openAndRead();
    const std::string name = "it's $(touch x).app";
    const fs::path bundle = makeBundle(name);
    for (const bool byDrop : {true, false}) {
        SCOPED_TRACE(byDrop ? "drop" : "chooser");
        setQuarantine(bundle);
        if (byDrop) {
            ASSERT_TRUE(drop({QUrl::fromLocalFile(QString::fromStdString(bundle.string()))}));
        } else {
            chooserAnswer = bundle;
            button("securityFix.choose")->click();
        }
        ASSERT_EQ(page->selectedApp(), bundle);
        auto* row = find<SecurityFixAppRow>(QStringLiteral("securityFix.selectedApp"));
        EXPECT_TRUE(row->isVisible());
        EXPECT_EQ(row->nameLabel()->fullText(), QStringLiteral("it's $(touch x)"));
        EXPECT_EQ(row->pathLabel()->fullText(), QString::fromStdString(bundle.string()));
        EXPECT_FALSE(find<SecurityFixDropArea>(QStringLiteral("securityFix.dropArea"))->isVisible());
        button("securityFix.repair")->click();
        ASSERT_TRUE(waitIdle());
        EXPECT_FALSE(hasQuarantine(bundle));
        ASSERT_FALSE(toasts.empty());
        EXPECT_EQ(toasts.back().style, TessraToast::Style::success);
        EXPECT_EQ(toasts.back().text, SecurityFixText::format("toast.repaired", {"it's $(touch x)"}));
        EXPECT_FALSE(page->selectedApp().has_value());
        EXPECT_TRUE(find<SecurityFixDropArea>(QStringLiteral("securityFix.dropArea"))->isVisible());
    }
    for (const fs::path& folder : {fs::current_path(), bundle.parent_path(), home.path()})
        EXPECT_FALSE(fs::exists(folder / "x")) << folder;
    EXPECT_EQ(SecurityFixAppRow::displayName("/Applications/My.Tool.app"), QStringLiteral("My.Tool"));
}

TEST_F(SecurityFixPageTest, AMissingBundleShowsTheServicesTextAndKeepsTheSelection)
{
    openAndRead();
    const fs::path gone = home / "Apps" / "Gone.app";
    chooserAnswer = gone;
    button("securityFix.choose")->click();
    button("securityFix.repair")->click();
    ASSERT_TRUE(waitIdle());
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back().style, TessraToast::Style::error);
    EXPECT_EQ(toasts.back().text, QString::fromStdString("应用不存在：" + gone.string()));
    EXPECT_EQ(page->selectedApp(), gone);
    EXPECT_TRUE(button("securityFix.repair")->isEnabled());
}

TEST_F(SecurityFixPageTest, ScreenshotsInBothLanguages)
{
    inEachLanguage([this](const std::string&) {
        destroyWindows();
        toasts.clear();
        openAndRead();
        QTest::qWait(50);
        EXPECT_FALSE(QImage(saveScreenshot(*window, "security-fix")).isNull());
        chooserAnswer = makeBundle("Example Tool.app");
        button("securityFix.choose")->click();
        QTest::qWait(50);
        EXPECT_FALSE(QImage(saveScreenshot(*window, "security-fix-selected")).isNull());
    });
}

} // namespace
} // namespace tessra::test
