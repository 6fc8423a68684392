#include "TessraBuiltins/Qt/FileIcons.h"

#include "InterfaceKit/TessraUICore/DesktopEntryIcon.h"
#include "InterfaceKit/TessraUICore/PluginIconView.h"
#include "InterfaceKit/TessraUICore/TessraSymbols.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Desktop/DesktopEntryIndex.h"
#include "TessraBuiltins/BundleInfo.h"

#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>
#include <QString>

#include <optional>
#include <system_error>

namespace tessra::FileIcons {
namespace fs = std::filesystem;

namespace {

bool isBundle(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool isDesktopEntry(const fs::path& path)
{
    std::error_code error;
    return path.extension() == ".desktop" && fs::is_regular_file(path, error);
}

/// The entry's `Icon`, when there is one; its language does not change the icon.
std::string entryIcon(const fs::path& path)
{
    const std::optional<DesktopEntry> entry = DesktopEntryIndex::entry(path, "en");
    return entry ? entry->icon : std::string();
}

/// A desktop entry's icon file: a local system file, which may be SVG, so every format Qt
/// reads is taken, drawn at the asked size (an image reader, since a QIcon's pixmaps belong
/// to the main thread).
QImage entryImage(const fs::path& path, int pixelSide)
{
    const std::optional<DesktopEntry> entry = DesktopEntryIndex::entry(path, "en");
    if (!entry || !entry->hasIconFile())
        return {};
    std::error_code error;
    if (!fs::is_regular_file(entry->icon, error))
        return {};
    QImageReader reader(QString::fromStdString(entry->icon));
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty())
        reader.setScaledSize(size.scaled(pixelSide, pixelSide, Qt::KeepAspectRatio));
    else
        reader.setScaledSize(QSize(pixelSide, pixelSide));
    return reader.read();
}

/// The bytes of a regular file up to the kit's limit; none for anything else or more.
std::optional<QByteArray> readPicture(const fs::path& file)
{
    std::error_code error;
    // Only a regular file is opened: a FIFO or a device would block or never end.
    if (!fs::is_regular_file(file, error))
        return std::nullopt;
    QFile input(QString::fromStdString(file.string()));
    if (!input.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = input.read(PluginIconView::kMaximumFileBytes + 1);
    if (bytes.size() > PluginIconView::kMaximumFileBytes)
        return std::nullopt;
    return bytes;
}

QImage decoded(const fs::path& file, int pixelSide)
{
    // Scaled at once: the full-size picture is not kept.
    const PluginIconView::Result result = PluginIconView::decodeUncached(readPicture(file));
    if (result.decoding != PluginIconView::Decoding::decoded || result.image.isNull())
        return {};
    return result.image.scaled(pixelSide, pixelSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage image(const fs::path& path, int pixelSide)
{
    if (pixelSide <= 0)
        return {};
    if (isBundle(path)) {
        const std::optional<fs::path> icon = BundleInfo::iconFile(Bundle::infoDictionary(path), path);
        return icon ? decoded(*icon, pixelSide) : QImage();
    }
    if (isDesktopEntry(path))
        return entryImage(path, pixelSide);
    return decoded(path, pixelSide);
}

QIcon typeIcon(const fs::path& path)
{
    // The theme folders are made findable once, as the kit's symbols do.
    [[maybe_unused]] static const bool themeInstalled = (TessraSymbols::installIconTheme(), true);
    std::error_code error;
    // A name ending in ".app" is a bundle's, whether or not it is there yet.
    if (path.extension() == ".app")
        return DesktopEntryIcon::genericApplicationIcon();
    if (fs::is_directory(path, error)) {
        const bool bundle = fs::exists(path / "Contents/Info.plist", error);
        return bundle ? DesktopEntryIcon::genericApplicationIcon() : QIcon::fromTheme(QStringLiteral("folder"));
    }
    if (isDesktopEntry(path)) {
        // A theme name is looked up by name; an icon file is the picture's business.
        const std::string name = entryIcon(path);
        return name.empty() || name.front() == '/' ? DesktopEntryIcon::genericApplicationIcon() : DesktopEntryIcon::icon(name);
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path.string()), QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    return icon;
}

} // namespace tessra::FileIcons
