#include "Tessra/Dock/DockLauncherInstaller.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/Bundle/PropertyList.h"
#include "Platform/Bundle/PropertyListDocument.h"
#include "Platform/Files/PrivateTemporaryDirectory.h"
#include "Platform/Files/UserFolders.h"
#include "Platform/NoReplaceRename.h"
#include "Platform/Shell/ScriptStringLiteral.h"
#include "Platform/SystemLog.h"
#include "Tessra/Dock/DockError.h"
#include "Tessra/Dock/DockPreferences.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/TessraIdentity.h"
#include "TessraCore/Foundation/Uuid.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>

namespace tessra {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kToggleURL = "tessra-launcher://toggle";
constexpr std::string_view kCompiler = "/usr/bin/osacompile";
constexpr std::string_view kSigner = "/usr/bin/codesign";
constexpr std::string_view kRegistrar
    = "/System/Library/Frameworks/CoreServices.framework/Frameworks/LaunchServices.framework/Support/lsregister";
constexpr std::string_view kScaler = "/usr/bin/sips";
constexpr std::string_view kIconSetTool = "/usr/bin/iconutil";
constexpr std::string_view kKillall = "/usr/bin/killall";
constexpr int kIconSide = 1024;
constexpr std::string_view kLaunchpadIdentifier = "com.apple.launchpad.launcher";
constexpr std::string_view kAppsIdentifier = "com.apple.apps.launcher";

[[noreturn]] void fail(std::string_view key)
{
    throw DockError(L10n::string(key));
}

/// The icon-set layout: each size, then its double-resolution image.
struct IconSetImage {
    int side;
    const char* name;
};
constexpr std::array<IconSetImage, 10> kIconSet {{
    {16, "icon_16x16.png"},
    {32, "icon_16x16@2x.png"},
    {32, "icon_32x32.png"},
    {64, "icon_32x32@2x.png"},
    {128, "icon_128x128.png"},
    {256, "icon_128x128@2x.png"},
    {256, "icon_256x256.png"},
    {512, "icon_256x256@2x.png"},
    {512, "icon_512x512.png"},
    {1024, "icon_512x512@2x.png"},
}};

std::string openCommand(std::string_view target)
{
    return "do shell script \"open \" & quoted form of " + scriptStringLiteral(target);
}

/// Removes `path` and everything below it; what cannot be removed stays.
void removeQuietly(const fs::path& path) noexcept
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

/// Puts `staged` at `target`: an existing entry there is exchanged with it in one step, so
/// the target always names a whole applet, and the old one is removed afterwards.
void swapIntoPlace(const fs::path& staged, const fs::path& target)
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(target, error))) {
        renameNoReplace(staged, target);
        return;
    }
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
        throw fs::filesystem_error("cannot swap the applet into place", staged, target,
                                   std::error_code(errno, std::generic_category()));
    removeQuietly(staged);
}

/// Deletes its file when it goes out of scope.
class ScopedRemoval final {
public:
    explicit ScopedRemoval(fs::path path)
        : m_path(std::move(path))
    {
    }
    ScopedRemoval(const ScopedRemoval&) = delete;
    ScopedRemoval& operator=(const ScopedRemoval&) = delete;
    ~ScopedRemoval() { removeQuietly(m_path); }
    void release() noexcept { m_path.clear(); }

private:
    fs::path m_path;
};

QByteArray pngData(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        fail("dock.error.iconRenderFailed");
    return bytes;
}

} // namespace

DockLauncherInstaller::DockLauncherInstaller(Configuration configuration)
    : m_configuration(std::move(configuration))
    , m_runner(m_configuration.tools)
{
}

fs::path DockLauncherInstaller::helperAppURL()
{
    return UserFolders::homeDirectory() / "Applications" / fs::path(std::string(kHelperFileName));
}

fs::path DockLauncherInstaller::backupURL()
{
    return UserFolders::applicationSupportDirectory() / "Tessra" / "dock-launchpad-backup.plist";
}

std::string DockLauncherInstaller::fileURLString(const fs::path& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path.string()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
            || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += c;
            continue;
        }
        url += '%';
        url += kHex[byte >> 4];
        url += kHex[byte & 0x0f];
    }
    if (!url.ends_with('/'))
        url += '/';
    return url;
}

std::string DockLauncherInstaller::helperScript(const fs::path& launcherPath)
{
    const std::string indent = "    ";
    const std::array<std::string, 10> lines {
        "on run",
        indent + "-- 用 URL 唤起独立启动台进程：由它自己决定显示还是收起，主应用不参与。",
        indent + "try",
        indent + indent + openCommand(kToggleURL),
        indent + "on error",
        indent + indent + "try",
        indent + indent + indent + openCommand(launcherPath.string()),
        indent + indent + "end try",
        indent + "end try",
        "end run",
    };
    std::string script;
    for (const auto& line : lines)
        script += (script.empty() ? "" : "\n") + line;
    return script;
}

// ---- Tiles

DockTileData DockLauncherInstaller::helperTileData(const fs::path& applet) const
{
    return {fileURLString(applet), L10n::string("dock.helper.label"), std::string(TessraIdentity::dockHelperBundleIdentifier)};
}

std::optional<DockTileData> DockLauncherInstaller::systemLaunchpadTile() const
{
    for (const auto& application : m_configuration.systemLauncherApplications) {
        std::error_code error;
        if (!fs::exists(application, error))
            continue;
        const auto information = Bundle::infoDictionary(application);
        const auto identifier = information.find("CFBundleIdentifier");
        std::string bundleIdentifier;
        if (identifier != information.end() && identifier->is_string())
            bundleIdentifier = identifier->get<std::string>();
        if (bundleIdentifier.empty())
            bundleIdentifier = application.filename() == "Launchpad.app" ? kLaunchpadIdentifier : kAppsIdentifier;
        return DockTileData {fileURLString(application), application.stem().string(), bundleIdentifier};
    }
    return std::nullopt;
}

bool DockLauncherInstaller::isHelperTile(const DockTile& tile) const
{
    return tile.bundleIdentifier() == TessraIdentity::dockHelperBundleIdentifier
        || tile.urlString().find(kHelperURLName) != std::string::npos;
}

bool DockLauncherInstaller::isSystemLaunchpadTile(const DockTile& tile) const
{
    const std::string identifier = tile.bundleIdentifier();
    if (identifier == kLaunchpadIdentifier || identifier == kAppsIdentifier)
        return true;
    // The URL's last component must be the application's own name: "MyApps.app" is another application.
    std::string url = tile.urlString();
    while (url.ends_with('/'))
        url.pop_back();
    const std::string last = url.substr(url.rfind('/') + 1);
    for (const auto& application : m_configuration.systemLauncherApplications) {
        const std::string encoded = fileURLString(application.filename());
        // "file://" + name + "/": the name as a URL writes it.
        if (!last.empty() && last == encoded.substr(7, encoded.size() - 8))
            return true;
    }
    return false;
}

bool DockLauncherInstaller::isReplaced() const
{
    for (const auto& tile : DockPreferences(DockPreferences::standardFile()).persistentApps()) {
        if (isHelperTile(tile))
            return true;
    }
    return false;
}

// ---- Replace and restore

void DockLauncherInstaller::writePersistentApps(const std::vector<DockTile>& tiles) const
{
    try {
        DockPreferences(DockPreferences::standardFile()).writePersistentApps(tiles);
    } catch (const std::exception&) {
        fail("dock.error.writeDockFailed");
    }
}

void DockLauncherInstaller::writeBackup(std::int64_t index, const DockTile& entry)
{
    JSONCoding::writeData(DockTileBackup::encode(index, entry), backupURL());
}

void DockLauncherInstaller::replaceLaunchpadTile()
{
    const fs::path applet = buildHelperApp();
    auto tiles = DockPreferences(DockPreferences::standardFile()).persistentApps();
    std::optional<std::size_t> target;
    for (std::size_t index = 0; index < tiles.size() && !target; ++index) {
        if (isSystemLaunchpadTile(tiles[index]))
            target = index;
    }
    const bool systemTile = target.has_value();
    for (std::size_t index = 0; index < tiles.size() && !target; ++index) {
        if (isHelperTile(tiles[index]))
            target = index;
    }
    if (!target)
        fail("dock.error.noSystemEntry");

    std::error_code error;
    if (systemTile && !fs::exists(fs::symlink_status(backupURL(), error)))
        writeBackup(static_cast<std::int64_t>(*target), tiles[*target]);
    tiles[*target].setFileTile(helperTileData(applet));
    writePersistentApps(tiles);
    runIgnoringFailure(kKillall, {"Dock"});
}

void DockLauncherInstaller::restoreLaunchpadTile()
{
    auto tiles = DockPreferences(DockPreferences::standardFile()).persistentApps();
    std::size_t helper = 0;
    while (helper < tiles.size() && !isHelperTile(tiles[helper]))
        ++helper;
    if (helper == tiles.size())
        return;

    std::optional<DockTile> saved;
    try {
        saved = DockTileBackup::decodeEntry(JSONCoding::readData(backupURL()));
    } catch (const fs::filesystem_error&) {
        // No backup, or none that can be read: the system's tile stands in.
    }
    if (saved) {
        tiles[helper] = std::move(*saved);
    } else {
        const auto system = systemLaunchpadTile();
        if (!system)
            fail("dock.error.noBackup");
        tiles[helper].setFileTile(*system);
    }
    writePersistentApps(tiles);
    std::error_code ignored;
    fs::remove(backupURL(), ignored);
    runIgnoringFailure(kKillall, {"Dock"});
}

// ---- The applet

bool DockLauncherInstaller::isHelperCurrent() const
{
    std::optional<nlohmann::json> information;
    try {
        information = PropertyList::parse(JSONCoding::readData(helperAppURL() / "Contents" / "Info.plist"));
    } catch (const fs::filesystem_error&) {
        return false;
    }
    if (!information || !information->is_object())
        return false;
    const auto holds = [&](const char* key, const nlohmann::json& expected) {
        const auto found = information->find(key);
        return found != information->end() && found->type() == expected.type() && *found == expected;
    };
    return holds("LSUIElement", true) && holds("TessraHelperVersion", kHelperVersion)
        && holds("TessraLauncherPath", m_configuration.launcherPath.string())
        && holds("CFBundleDisplayName", L10n::string("dock.helper.label"));
}

void DockLauncherInstaller::refreshHelperIfNeeded()
{
    if (isHelperCurrent())
        return;
    try {
        writeSystemLog("Tessra: Dock helper applet built at " + buildHelperApp().string());
    } catch (const std::exception& failure) {
        // The next start tries again; the previous applet, if any, stays.
        writeSystemLog(std::string("Tessra: the Dock helper applet could not be built: ") + failure.what());
    } catch (...) {
        writeSystemLog("Tessra: the Dock helper applet could not be built");
    }
}

fs::path DockLauncherInstaller::buildHelperApp() const
{
    const fs::path applet = helperAppURL();
    fs::create_directories(applet.parent_path());
    // Beside the applet, so the swap stays on one file system, under a name no tile takes
    // for the helper's.
    const fs::path staged = applet.parent_path() / (".tessra-dock-helper-" + Uuid::random().text() + ".app");
    ScopedRemoval stagedRemoval(staged);
    compileApplet(staged);
    completeApplet(staged);
    swapIntoPlace(staged, applet);
    stagedRemoval.release();
    runIgnoringFailure(kRegistrar, {"-f", applet.string()});
    return applet;
}

void DockLauncherInstaller::compileApplet(const fs::path& applet) const
{
    const fs::path script
        = PrivateTemporaryDirectory::ensure() / ("tessra-dock-launcher-" + Uuid::random().text() + ".applescript");
    ScopedRemoval scriptRemoval(script);
    JSONCoding::writeData(helperScript(m_configuration.launcherPath), script);
    if (runTool(kCompiler, {"-o", applet.string(), script.string()}) != 0)
        fail("dock.error.compileFailed");
}

void DockLauncherInstaller::completeApplet(const fs::path& applet) const
{
    const fs::path resources = applet / "Contents" / "Resources";
    fs::create_directories(resources);
    writeHelperIcon(resources / "applet.icns");

    const fs::path infoFile = applet / "Contents" / "Info.plist";
    std::optional<PropertyList::Document> information;
    try {
        information = PropertyList::Document::parse(JSONCoding::readData(infoFile));
    } catch (const fs::filesystem_error&) {
        fail("dock.error.readInfoFailed");
    }
    if (!information || !information->isDictionary())
        fail("dock.error.readInfoFailed");
    information->setString("CFBundleIdentifier", TessraIdentity::dockHelperBundleIdentifier);
    information->setString("CFBundleName", L10n::string("dock.helper.name"));
    information->setString("CFBundleDisplayName", L10n::string("dock.helper.label"));
    information->setString("CFBundleIconFile", "applet.icns");
    information->setBoolean("LSUIElement", true);
    information->setInteger("TessraHelperVersion", kHelperVersion);
    information->setString("TessraLauncherPath", m_configuration.launcherPath.string());
    information->remove("CFBundleIconName");
    JSONCoding::writeData(information->xml(), infoFile);

    if (runTool(kSigner, {"--force", "--sign", "-", applet.string()}) != 0)
        fail("dock.error.signFailed");
}

// ---- The icon

QImage DockLauncherInstaller::fallbackHelperIcon()
{
    QImage image(kIconSide, kIconSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out with its origin at the bottom left.
    const auto flipped = [](double x, double y, double width, double height) {
        return QRectF(x, kIconSide - y - height, width, height);
    };
    const auto grey = [](double white) { return QColor::fromRgbF(white, white, white, 1.0); };

    painter.setPen(Qt::NoPen);
    painter.setBrush(grey(0.97));
    painter.drawRoundedRect(flipped(64, 64, 896, 896), 210, 210);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(grey(0.82), 8));
    painter.drawRoundedRect(flipped(68, 68, 888, 888), 206, 206);
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey(0.87));
    painter.drawRoundedRect(flipped(286, 742, 452, 92), 46, 46);

    static constexpr std::array<QRgb, 9> kColours {
        0xffff3b30, 0xffff9500, 0xffffcc00, 0xff34c759, 0xff30b0c7, 0xff007aff, 0xff5856d6, 0xffaf52de, 0xffff2d55};
    constexpr double kDiameter = 108;
    for (int index = 0; index < 9; ++index) {
        const double centreX = 512 + ((index % 3) - 1) * 150;
        const double centreY = 560 - (index / 3) * 150;
        painter.setBrush(QColor::fromRgba(kColours[static_cast<std::size_t>(index)]));
        painter.drawEllipse(flipped(centreX - kDiameter / 2, centreY - kDiameter / 2, kDiameter, kDiameter));
    }
    painter.end();
    return image;
}

void DockLauncherInstaller::writeHelperIcon(const fs::path& target) const
{
    // This system has no launcher application whose icon could be borrowed.
    const QByteArray png = pngData(fallbackHelperIcon());
    const fs::path workFolder = PrivateTemporaryDirectory::ensure() / ("tessra-icon-" + Uuid::random().text());
    fs::create_directories(workFolder / "Icon.iconset");
    const ScopedRemoval workRemoval(workFolder);
    JSONCoding::writeData(std::string_view(png.constData(), static_cast<std::size_t>(png.size())),
                          workFolder / "icon-1024.png");
    writeIconSet(workFolder, target);
}

void DockLauncherInstaller::writeIconSet(const fs::path& workFolder, const fs::path& target) const
{
    const fs::path iconSet = workFolder / "Icon.iconset";
    const fs::path source = workFolder / "icon-1024.png";
    for (const auto& image : kIconSet) {
        const std::string side = std::to_string(image.side);
        if (runTool(kScaler, {"-z", side, side, source.string(), "--out", (iconSet / image.name).string()}) != 0)
            throw DockError(L10n::format("dock.error.iconSizeFailed", {image.side}));
    }
    std::error_code error;
    fs::remove(target, error);
    if (runTool(kIconSetTool, {"-c", "icns", iconSet.string(), "-o", target.string()}) != 0
        || !fs::exists(target, error))
        fail("dock.error.iconConvertFailed");
}

// ---- Tools

int DockLauncherInstaller::runTool(std::string_view tool, const std::vector<std::string>& arguments) const
{
    return m_runner.run(tool, arguments).status;
}

void DockLauncherInstaller::runIgnoringFailure(std::string_view tool, const std::vector<std::string>& arguments) const noexcept
{
    try {
        (void)runTool(tool, arguments);
    } catch (...) {
        // Nothing depends on it.
    }
}

} // namespace tessra
