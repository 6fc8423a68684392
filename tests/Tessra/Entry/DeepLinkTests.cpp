/*
 * Checks, from tables of URLs, how the delegate's two static link parsers read a link: one names
 * the plug-in it asks for, the other says whether it is meant for the launcher. Neither needs a
 * delegate or a window.
 */
#include "Tessra/Shell/AppDelegate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tessra {
namespace {

TEST(DeepLink, NamesThePluginOfPluginAndMarketLinksOnly)
{
    struct Case {
        const char* url;
        std::optional<std::string> pluginID;
    };
    // The id is the first non-empty path segment of a plugin link, or the first `plugin` value in
    // a market link's query, with percent escapes decoded: "%63n.x" gives "cn.x". A malformed URL,
    // such as one with a bare space or "%zz", names nothing.
    const Case cases[] = {
        {"tessra://plugin/cn.example.tool", "cn.example.tool"},
        {"tessra://plugin/a/b", "a"},
        {"tessra://plugin//a/", "a"},
        {"tessra://plugin/cn.example%2Etool", "cn.example.tool"},
        {"tessra://plugin/a?x=1#part", "a"},
        {"tessra://market?plugin=cn.example.tool", "cn.example.tool"},
        {"tessra://market?other=1&plugin=b&plugin=c", "b"},
        {"tessra://market/anything?plugin=%63n.x", "cn.x"},
        {"tessra://plugin/", std::nullopt},
        {"tessra://plugin", std::nullopt},
        {"tessra://plugin///", std::nullopt},
        {"tessra://market", std::nullopt},
        {"tessra://market?plugin", std::nullopt},
        {"tessra://market?plugins=a", std::nullopt},
        {"tessra://launcher/a", std::nullopt},
        {"tessra://other/a", std::nullopt},
        {"tessra:plugin/a", std::nullopt},
        // Scheme and host are compared as written.
        {"Tessra://plugin/a", std::nullopt},
        {"tessra://Plugin/a", std::nullopt},
        {"tessra://MARKET?plugin=a", std::nullopt},
        {"http://plugin/a", std::nullopt},
        {"tessra-launcher://plugin/a", std::nullopt},
        {"plugin/a", std::nullopt},
        {"", std::nullopt},
        {"tessra://plugin/a b", std::nullopt},
        {"tessra://plugin/%zz", std::nullopt},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.url);
        // Comparing optionals keeps "no plug-in" apart from an empty id, which would fail here.
        EXPECT_EQ(AppDelegate::pluginIDFromDeepLink(item.url), item.pluginID);
    }
}

TEST(DeepLink, LauncherLinksAreTessraURLsOfTheHostLauncher)
{
    struct Case {
        const char* url;
        bool launcher;
    };
    // The host alone decides: user, port, path and query may be anything, but the URL has to be
    // well formed, so "/a b" turns a launcher link into none.
    const Case cases[] = {
        {"tessra://launcher", true},
        {"tessra://launcher/", true},
        {"tessra://launcher?x=1", true},
        {"tessra://user@launcher:80/x", true},
        {"tessra://Launcher", false},
        {"TESSRA://launcher", false},
        {"tessra-launcher://toggle", false},
        {"tessra://launchers", false},
        {"tessra:launcher", false},
        {"tessra://plugin/launcher", false},
        {"tessra://launcher/a b", false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.url);
        EXPECT_EQ(AppDelegate::isLauncherLink(item.url), item.launcher);
    }
}

} // namespace
} // namespace tessra
