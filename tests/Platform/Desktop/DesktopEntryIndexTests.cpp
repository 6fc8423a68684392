#include "Platform/Desktop/DesktopEntryIndex.h"

#include "tests/Support/DesktopEntryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

namespace tessra {
namespace {

namespace fs = std::filesystem;

std::map<std::string, DesktopEntry> byID(const std::vector<DesktopEntry>& entries)
{
    std::map<std::string, DesktopEntry> result;
    for (const DesktopEntry& entry : entries)
        result.emplace(entry.id, entry);
    return result;
}

std::vector<std::string> ids(const std::vector<DesktopEntry>& entries)
{
    std::vector<std::string> result;
    for (const DesktopEntry& entry : entries)
        result.push_back(entry.id);
    return result;
}

class DesktopEntryIndexTest : public testing::Test {
protected:
    test::DesktopEntryFixture desktop;
    // The process's own locale is neither of the languages the index is asked for.
    test::ScopedEnvironmentVariable language {"LANGUAGE", std::string("fr")};
    test::ScopedEnvironmentVariable messages {"LC_ALL", std::string("fr_FR.UTF-8")};

    fs::path user(const std::string& relative, std::string_view keys)
    {
        return test::DesktopEntryFixture::writeEntry(desktop.userApplications, relative, keys);
    }
    fs::path system(const std::string& relative, std::string_view keys)
    {
        return test::DesktopEntryFixture::writeEntry(desktop.systemApplications, relative, keys);
    }
};

TEST_F(DesktopEntryIndexTest, NamesFollowTheAskedLanguageNotTheProcessLocale)
{
    system("zh-cn.desktop", "Name=Plain\nName[zh]=中文\nName[zh_CN]=简体\nName[fr]=Français\nExec=true\n");
    system("zh.desktop", "Name=Plain Z\nName[zh]=中文Z\nName[fr]=Français Z\nExec=true\n");
    system("en.desktop", "Name=Plain E\nName[en]=English E\nName[fr]=Français E\nExec=true\n");
    system("plain.desktop", "Name=Only\nName[fr]=Seulement\nExec=true\n");
    const struct {
        const char* language;
        std::map<std::string, std::string> names;
    } cases[] = {
        {"zh-Hans", {{"zh-cn.desktop", "简体"}, {"zh.desktop", "中文Z"}, {"en.desktop", "Plain E"}, {"plain.desktop", "Only"}}},
        {"zh-Hans-CN", {{"zh-cn.desktop", "简体"}, {"zh.desktop", "中文Z"}}},
        {"en", {{"zh-cn.desktop", "Plain"}, {"zh.desktop", "Plain Z"}, {"en.desktop", "English E"}, {"plain.desktop", "Only"}}},
    };
    for (const auto& row : cases) {
        const auto found = byID(DesktopEntryIndex::entries(row.language));
        for (const auto& [id, name] : row.names) {
            ASSERT_TRUE(found.contains(id)) << row.language << " " << id;
            EXPECT_EQ(found.at(id).name, name) << row.language << " " << id;
        }
    }
}

TEST_F(DesktopEntryIndexTest, ReadsTheEntrysFactsAsPlainValues)
{
    const fs::path icon = desktop.system / "icons/editor.svg";
    system("editor.desktop",
           "Name=Editor\nName[zh_CN]=编辑器\nGenericName=Text Editor\nGenericName[zh_CN]=文本编辑器\n"
           "Comment=Edit text\nComment[zh_CN]=编辑文本\nKeywords=text;write;\nKeywords[zh_CN]=文本;写作;\n"
           "Categories=Utility;TextEditor;\nIcon=" + icon.string() + "\nExec=true --new-window %F\nTerminal=false\n");
    system("shell.desktop", "Name=Shell\nIcon=utilities-terminal.png\nExec=sh\nTerminal=true\n");
    system("org.example.Flat.desktop", "Name=Flat\nExec=true run org.example.Flat\nX-Flatpak=org.example.Flat\n");
    system("wrapped.desktop", "Name=Wrapped\nExec=env -u HOME GDK_BACKEND=x11 \"A=b c\" sh -c true\n");

    const auto found = byID(DesktopEntryIndex::entries("zh-Hans"));

    ASSERT_TRUE(found.contains("editor.desktop"));
    const DesktopEntry& editor = found.at("editor.desktop");
    EXPECT_EQ(editor.file, desktop.systemApplications / "editor.desktop");
    EXPECT_EQ(editor.identifier(), "editor");
    EXPECT_EQ(editor.name, "编辑器");
    EXPECT_EQ(editor.genericName, "文本编辑器");
    EXPECT_EQ(editor.comment, "编辑文本");
    EXPECT_EQ(editor.keywords, (std::vector<std::string> {"文本", "写作"}));
    EXPECT_EQ(editor.categories, (std::vector<std::string> {"Utility", "TextEditor"}));
    EXPECT_EQ(editor.icon, icon.string());
    EXPECT_TRUE(editor.hasIconFile());
    EXPECT_TRUE(editor.executable.is_absolute()) << editor.executable;
    EXPECT_EQ(editor.executable.filename(), "true");
    EXPECT_FALSE(editor.terminal);
    EXPECT_TRUE(editor.flatpakID.empty());
    EXPECT_FALSE(editor.isUserEntry);

    ASSERT_TRUE(found.contains("shell.desktop"));
    EXPECT_EQ(found.at("shell.desktop").icon, "utilities-terminal") << "GIO's theme name, its suffix dropped";
    EXPECT_FALSE(found.at("shell.desktop").hasIconFile());
    EXPECT_TRUE(found.at("shell.desktop").terminal);
    ASSERT_TRUE(found.contains("org.example.Flat.desktop"));
    EXPECT_EQ(found.at("org.example.Flat.desktop").flatpakID, "org.example.Flat");
    ASSERT_TRUE(found.contains("wrapped.desktop"));
    EXPECT_EQ(found.at("wrapped.desktop").executable.filename(), "sh") << "the program env starts";
}

TEST_F(DesktopEntryIndexTest, KeepsOnlyWhatTheDesktopWouldShowInPrecedenceOrder)
{
    system("masked.desktop", "Name=System Masked\nExec=true\n");
    user("masked.desktop", "Name=Hidden by the user\nExec=true\nHidden=true\n");
    system("override.desktop", "Name=System Override\nExec=true\n");
    user("override.desktop", "Name=User Override\nExec=true\n");
    system("nodisplay.desktop", "Name=No Display\nExec=true\nNoDisplay=true\n");
    system("only-here.desktop", "Name=Only Here\nExec=true\nOnlyShowIn=TessraTest;\n");
    system("only-elsewhere.desktop", "Name=Only Elsewhere\nExec=true\nOnlyShowIn=KDE;\n");
    system("not-here.desktop", "Name=Not Here\nExec=true\nNotShowIn=TessraTest;\n");
    system("try-exec.desktop", "Name=Try Exec\nExec=true\nTryExec=/nonexistent/tessra-program\n");
    system("missing-program.desktop", "Name=Missing\nExec=/nonexistent/tessra-program\n");
    system("broken-utf8.desktop", "Name=Broken \xff\xfe name\nExec=true\n");
    system("link.desktop", "Type=Link\nName=Link\nURL=https://example.com\n");
    system("kde/x.desktop", "Name=Nested\nExec=true\n");
    system("not-an-entry.txt", "Name=Text\nExec=true\n");

    const auto entries = DesktopEntryIndex::entries("en");

    EXPECT_EQ(ids(entries), (std::vector<std::string> {"override.desktop", "kde-x.desktop", "only-here.desktop"}));
    const auto found = byID(entries);
    EXPECT_EQ(found.at("override.desktop").name, "User Override");
    EXPECT_EQ(found.at("override.desktop").file, desktop.userApplications / "override.desktop");
    EXPECT_TRUE(found.at("override.desktop").isUserEntry);
    EXPECT_EQ(found.at("kde-x.desktop").file, desktop.systemApplications / "kde/x.desktop");
    EXPECT_FALSE(found.at("kde-x.desktop").isUserEntry);
}

TEST_F(DesktopEntryIndexTest, SeesAFileWrittenAMomentAgo)
{
    system("first.desktop", "Name=First\nExec=true\n");
    EXPECT_EQ(ids(DesktopEntryIndex::entries("en")), (std::vector<std::string> {"first.desktop"}));
    user("second.desktop", "Name=Second\nExec=true\n");
    EXPECT_EQ(ids(DesktopEntryIndex::entries("en")), (std::vector<std::string> {"second.desktop", "first.desktop"}));
    fs::remove(desktop.systemApplications / "first.desktop");
    EXPECT_EQ(ids(DesktopEntryIndex::entries("en")), (std::vector<std::string> {"second.desktop"}));
}

TEST_F(DesktopEntryIndexTest, ReadsAlikeOnSeveralThreadsAtOnce)
{
    for (int index = 0; index < 40; ++index)
        system("entry-" + std::to_string(index) + ".desktop", "Name=Entry " + std::to_string(index) + "\nExec=true\n");
    const auto expected = DesktopEntryIndex::entries("en");
    ASSERT_EQ(expected.size(), 40u);
    std::vector<std::vector<DesktopEntry>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&result] { result = DesktopEntryIndex::entries("en"); });
    for (auto& thread : threads)
        thread.join();
    for (const auto& result : results)
        EXPECT_EQ(result, expected);
}

TEST_F(DesktopEntryIndexTest, FoldersComeFromTheXdgVariablesInOrderEachOnce)
{
    const std::string other = (desktop.system / "other").string();
    test::ScopedEnvironmentVariable folders {"XDG_DATA_DIRS", other + ":relative/share:" + other + "/:" +
                                                                 (desktop.system / "share").string()};
    EXPECT_EQ(DesktopEntryIndex::applicationFolders(),
              (std::vector<fs::path> {desktop.userApplications, desktop.system / "other/applications",
                                      desktop.systemApplications}));
    EXPECT_EQ(DesktopEntryIndex::userApplicationFolder(), desktop.userApplications);
    test::ScopedEnvironmentVariable unset {"XDG_DATA_DIRS", std::nullopt};
    EXPECT_EQ(DesktopEntryIndex::applicationFolders(),
              (std::vector<fs::path> {desktop.userApplications, "/usr/local/share/applications",
                                      "/usr/share/applications"}));
}

TEST_F(DesktopEntryIndexTest, OneFileReadsAsTheIndexReadsIt)
{
    const fs::path nested = system("gnome/y.desktop", "Name=Nested\nName[zh_CN]=嵌套\nExec=true\n");
    const fs::path mine = user("mine.desktop", "Name=Mine\nExec=true\n");
    const fs::path hidden = user("hidden.desktop", "Name=Hidden\nExec=true\nNoDisplay=true\n");

    const auto nestedEntry = DesktopEntryIndex::entry(nested, "zh-Hans");
    ASSERT_TRUE(nestedEntry);
    EXPECT_EQ(nestedEntry->id, "gnome-y.desktop");
    EXPECT_EQ(nestedEntry->name, "嵌套");
    const auto mineEntry = DesktopEntryIndex::entry(mine, "en");
    ASSERT_TRUE(mineEntry);
    EXPECT_TRUE(mineEntry->isUserEntry);
    EXPECT_FALSE(DesktopEntryIndex::entry(hidden, "en"));
    EXPECT_FALSE(DesktopEntryIndex::entry(desktop.userApplications / "gone.desktop", "en"));
}

} // namespace
} // namespace tessra
