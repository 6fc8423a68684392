#include "Platform/Shell/UrlOpener.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/Files/FileIO.h"
#include "Platform/Shell/ApplicationLauncher.h"
#include "Platform/Shell/InstanceChannel.h"

#include <cerrno>
#include <string>

namespace tessra {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMainScheme = "tessra";
constexpr std::string_view kLauncherScheme = "tessra-launcher";
constexpr std::string_view kSystemOpener = "/usr/bin/xdg-open";

bool isAsciiLetter(char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::optional<std::string> UrlOpener::scheme(std::string_view url)
{
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAsciiLetter(url.front()))
        return std::nullopt;
    std::string lowered;
    for (const char c : url.substr(0, colon)) {
        const bool allowed = isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!allowed)
            return std::nullopt;
        lowered.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return lowered;
}

namespace {

fs::path runningTessraBundle()
{
    const auto bundle = Bundle::mainBundle();
    return bundle ? UrlOpener::tessraBundleHolding(*bundle) : fs::path();
}

} // namespace

UrlOpener::UrlOpener()
    : m_tessraBundle(runningTessraBundle())
{
}

UrlOpener::UrlOpener(fs::path tessraBundle, ToolRunner runner)
    : m_tessraBundle(std::move(tessraBundle))
    , m_runner(std::move(runner))
{
}

UrlOpener UrlOpener::forToolsFolder(const fs::path& toolsFolder)
{
    fs::path folder = toolsFolder.lexically_normal();
    if (!folder.has_filename())
        folder = folder.parent_path(); // a trailing "/"
    const fs::path resources = folder.parent_path();
    const fs::path contents = resources.parent_path();
    if (folder.filename() == "tools" && resources.filename() == "Resources" && contents.filename() == "Contents"
        && contents.parent_path().extension() == ".app")
        return UrlOpener(tessraBundleHolding(contents.parent_path()));
    return UrlOpener(folder.parent_path() / "Tessra.app");
}

fs::path UrlOpener::tessraBundleHolding(const fs::path& bundle)
{
    const fs::path helpers = bundle.parent_path();
    const fs::path contents = helpers.parent_path();
    if (bundle.filename() == "TessraLauncher.app" && helpers.filename() == "Helpers" && contents.filename() == "Contents")
        return contents.parent_path();
    return bundle;
}

fs::path UrlOpener::launcherBundle(const fs::path& tessraBundle)
{
    return tessraBundle / "Contents" / "Helpers" / "TessraLauncher.app";
}

std::optional<fs::path> UrlOpener::bundleForURL(std::string_view url) const
{
    const auto found = scheme(url);
    if (found == kMainScheme)
        return m_tessraBundle;
    if (found == kLauncherScheme)
        return launcherBundle(m_tessraBundle);
    return std::nullopt;
}

UrlOpener::Outcome UrlOpener::open(std::string_view url) const
{
    const std::string text(url);
    if (!InstanceChannel::fitsOneLine(url) || !scheme(url))
        throwFileError("not a URL", text, EINVAL);
    const auto bundle = bundleForURL(url);
    if (!bundle) {
        const auto result = m_runner.run(kSystemOpener, {text});
        if (result.status != 0)
            throwFileError(("xdg-open failed: " + result.standardError).c_str(), text, EIO);
        return Outcome::handedToSystem;
    }
    if (bundle->empty())
        throwFileError("the program of this URL is not found", text, ENOENT);

    const auto information = Bundle::infoDictionary(*bundle);
    const auto identifier = information.find("CFBundleIdentifier");
    if (identifier != information.end() && identifier->is_string()) {
        const auto folder = InstanceChannel::preparedFolder();
        if (InstanceChannel::send(InstanceChannel::socketPath(folder, identifier->get_ref<const std::string&>()), url))
            return Outcome::delivered;
    }
    ApplicationLauncher::start(*bundle, {text});
    return Outcome::started;
}

} // namespace tessra
