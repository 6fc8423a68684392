#include "Platform/Qt/PluginViewAdoption.h"

#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Host/DynamicLibraryRuntimeDriver.h"

#include "tests/Support/OffscreenApplication.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/TessraCore/Runtime/RuntimeFixtures.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace tessra {
namespace {

// gtest owns the environment.
[[maybe_unused]] const auto* const offscreenApplication = ::testing::AddGlobalTestEnvironment(new test::OffscreenApplication);

std::string contextShownBy(const QWidget& view)
{
    const auto* label = view.findChild<QLabel*>("context");
    return label == nullptr ? std::string() : label->text().toStdString();
}

class PluginViewTest : public test::RuntimeTest {
protected:
    DynamicLibraryRuntimeDriver driver;
    PluginInstallation complete = activated("cn.example.views", "complete");
    std::filesystem::path dataDir = paths.dataDirectory("cn.example.views");

    PluginInstallation activated(const std::string& pluginID, std::string_view fixture)
    {
        auto installation = test::installLibrary(paths, pluginID, fixture);
        driver.activate(installation, paths, host);
        return installation;
    }

    std::unique_ptr<QWidget> toolbarItem(int index)
    {
        return PluginViewAdoption::adopt(driver.makeToolbarItemViewController("cn.example.views", dataDir, index),
                                         "cn.example.views");
    }
};

TEST_F(PluginViewTest, PageReceivesTheContextWithTheResolvedTextsAndBelongsToTheHost)
{
    PluginLocalizedMetadata english;
    english.strings = PluginLocalizedMetadata::TextMap{{"title", "Views"}, {"hint", "Type"}};
    PluginLocalizedMetadata chinese;
    chinese.strings = PluginLocalizedMetadata::TextMap{{"title", "视图"}};
    PluginLocalizationStore::shared().registerTable({{"cn.example.views", english}}, "en");
    PluginLocalizationStore::shared().registerTable({{"cn.example.views", chinese}}, "zh-Hans");

    auto page = PluginViewAdoption::adopt(driver.makeViewController("cn.example.views", dataDir), "cn.example.views");

    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), "fixture.page");
    EXPECT_EQ(page->parent(), nullptr);
    EXPECT_EQ(contextShownBy(*page), R"({"dataDir":")" + dataDir.string()
                                         + R"(","language":"zh-Hans","pluginId":"cn.example.views",)"
                                           R"("strings":{"hint":"Type","title":"视图"},"tessraVersion":"2.1.0"})");
    EXPECT_TRUE(driver.hasNativeView("cn.example.views"));
}

TEST_F(PluginViewTest, ViewsOutliveTheDeactivatedLibrary)
{
    auto page = PluginViewAdoption::adopt(driver.makeViewController("cn.example.views", dataDir), "cn.example.views");
    auto toolbar = PluginViewAdoption::adopt(driver.makeToolbarViewController("cn.example.views", dataDir),
                                             "cn.example.views");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(toolbar, nullptr);
    driver.deactivate(complete, paths);

    // The page's class lives in the plug-in: showing and deleting it runs the plug-in's code.
    page->show();
    EXPECT_FALSE(page->grab().isNull());
    page.reset();
    EXPECT_EQ(toolbar->objectName(), "fixture.toolbar");
}

TEST_F(PluginViewTest, ToolbarItemsAreWidgetsAndAnythingElseIsDeletedAndRefused)
{
    EXPECT_TRUE(driver.hasNativeToolbar("cn.example.views"));
    ASSERT_EQ(driver.toolbarItemCount("cn.example.views", dataDir), 3);
    EXPECT_EQ(toolbarItem(0)->objectName(), "fixture.item.0");
    EXPECT_EQ(toolbarItem(1)->objectName(), "fixture.item.1");
    EXPECT_EQ(toolbarItem(3), nullptr) << "a null item is no error";

    EXPECT_EQ(test::thrownError([&] { (void)toolbarItem(2); }),
              TessraError::runtimeUnavailable("插件 cn.example.views 的界面入口没有返回 NSViewController"));
    EXPECT_EQ(driver.execute("cn.example.views", "ledger", {}, dataDir).message, "0 outstanding, 0 stray, 1 deleted");
}

TEST_F(PluginViewTest, SearchTextReachesThePlugin)
{
    EXPECT_TRUE(driver.hasSearch("cn.example.views"));
    driver.setSearch("cn.example.views", "视图 \"quoted\"");

    EXPECT_EQ(driver.execute("cn.example.views", "last-search", {}, dataDir).message, "视图 \"quoted\"");
}

TEST_F(PluginViewTest, NullIsNoView)
{
    EXPECT_EQ(PluginViewAdoption::adopt(nullptr, "cn.example.views"), nullptr);
}

} // namespace
} // namespace tessra
