#include "Platform/Shell/InstanceChannel.h"
#include "Platform/Shell/UrlOpener.h"
#include "tests/Support/BundleFixture.h"
#include "tests/Support/Eventually.h"
#include "tests/Support/StaleSocket.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <unistd.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

/// A Tessra bundle whose two programs write down the arguments they were started with.
struct RecordingBundles {
    test::TemporaryDirectory folder;
    fs::path tessra = folder / "Tessra.app";
    fs::path launcher = tessra / "Contents/Helpers/TessraLauncher.app";
    std::string suffix = std::to_string(::getpid());

    RecordingBundles()
    {
        write(tessra, "Tessra", "cn.tessra.test.main." + suffix);
        write(launcher, "TessraLauncher", "cn.tessra.test.launcher." + suffix);
    }

    static void write(const fs::path& bundle, const std::string& name, const std::string& identifier)
    {
        test::writeInfoPlist(bundle, {{"CFBundleExecutable", name}, {"CFBundleIdentifier", identifier}});
        const fs::path facts = bundle.parent_path() / (name + ".arguments");
        test::writeExecutable(bundle / "Contents/MacOS" / name,
                              "#!/bin/sh\nprintf '%s:%s' \"$#\" \"$1\" > '" + facts.string() + ".tmp'\nmv '" + facts.string() + ".tmp' '"
                                  + facts.string() + "'\n");
    }

    [[nodiscard]] fs::path arguments(const std::string& name) const
    {
        return (name == "Tessra" ? folder.path() : tessra / "Contents/Helpers") / (name + ".arguments");
    }
};

TEST(UrlOpener, SendsOurSchemesToOurPrograms)
{
    const UrlOpener opener("/opt/Tessra.app");
    const struct {
        const char* url;
        std::optional<fs::path> bundle;
    } cases[] = {
        {"tessra://plugin/cn.example", fs::path("/opt/Tessra.app")},
        {"Tessra://launcher", fs::path("/opt/Tessra.app")},
        {"tessra-launcher://toggle", fs::path("/opt/Tessra.app/Contents/Helpers/TessraLauncher.app")},
        {"TESSRA-LAUNCHER:show", fs::path("/opt/Tessra.app/Contents/Helpers/TessraLauncher.app")},
        {"tessrax://toggle", std::nullopt},
        {"https://tessra.cn", std::nullopt},
        {"file:///tmp", std::nullopt},
        {"tessra", std::nullopt},
    };
    for (const auto& item : cases)
        EXPECT_EQ(opener.bundleForURL(item.url), item.bundle) << item.url;
}

TEST(UrlOpener, FindsTheMainBundleFromAToolsFolderOrTheLauncher)
{
    const struct {
        const char* from;
        const char* tessra;
    } cases[] = {
        {"/opt/Tessra.app/Contents/Resources/tools", "/opt/Tessra.app"},
        {"/opt/Tessra.app/Contents/Resources/tools/", "/opt/Tessra.app"},
        {"/opt/Tessra.app/Contents/Helpers/TessraLauncher.app/Contents/Resources/tools", "/opt/Tessra.app"},
        {"/home/me/build/tools", "/home/me/build/Tessra.app"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(UrlOpener::forToolsFolder(item.from).tessraBundle(), fs::path(item.tessra)) << item.from;
    EXPECT_EQ(UrlOpener::tessraBundleHolding("/opt/Tessra.app/Contents/Helpers/TessraLauncher.app"), "/opt/Tessra.app");
    EXPECT_EQ(UrlOpener::tessraBundleHolding("/opt/Other.app"), "/opt/Other.app");
}

TEST(UrlOpener, StartsOurProgramWithTheRawURLWhenNoneListens)
{
    RecordingBundles bundles;
    const UrlOpener opener(bundles.tessra);
    EXPECT_EQ(opener.open("tessra://Plugin/cn.Example?x=%2F"), UrlOpener::Outcome::started);
    ASSERT_TRUE(test::eventually([&] { return fs::exists(bundles.arguments("Tessra")); }));
    EXPECT_EQ(test::readFile(bundles.arguments("Tessra")), "1:tessra://Plugin/cn.Example?x=%2F");

    // A socket left by a launcher that crashed does not swallow the URL.
    const auto folder = InstanceChannel::preparedFolder();
    test::leaveStaleSocket(InstanceChannel::socketPath(folder, "cn.tessra.test.launcher." + bundles.suffix));
    EXPECT_EQ(opener.open("tessra-launcher://toggle"), UrlOpener::Outcome::started);
    ASSERT_TRUE(test::eventually([&] { return fs::exists(bundles.arguments("TessraLauncher")); }));
    EXPECT_EQ(test::readFile(bundles.arguments("TessraLauncher")), "1:tessra-launcher://toggle");
}

TEST(UrlOpener, RefusesTextThatIsNoURLOnOneLine)
{
    RecordingBundles bundles;
    const UrlOpener opener(bundles.tessra);
    const std::string refused[] = {"", "no scheme", "-x", "://x", "1tessra://x", "tessra://a\nb", "tessra://a\rb",
                                   "tessra://" + std::string(InstanceChannel::kMaximumMessageBytes, 'a')};
    for (const auto& text : refused) {
        try {
            (void)opener.open(text);
            ADD_FAILURE() << "opened " << text.substr(0, 40);
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.code().value(), EINVAL);
        }
    }
    EXPECT_FALSE(fs::exists(bundles.arguments("Tessra")));
}

TEST(UrlOpener, ReportsAProgramItCannotFind)
{
    test::TemporaryDirectory folder;
    const UrlOpener outside {fs::path()};
    EXPECT_THROW((void)outside.open("tessra://launcher"), fs::filesystem_error);
    const UrlOpener missing(folder / "Tessra.app");
    EXPECT_THROW((void)missing.open("tessra-launcher://toggle"), fs::filesystem_error);
}

} // namespace
} // namespace tessra
