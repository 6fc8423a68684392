#pragma once

#include <QIcon>
#include <QImage>

#include <filesystem>

/// The icons the pages show for files: an application's, a picture's, or the icon theme's
/// icon for the file's type.
namespace tessra::FileIcons {

/// The picture for `path`, scaled to fit `pixelSide` × `pixelSide`; null when there is
/// none to show. Any thread: pages call it through `runAsync`.
/// - An application bundle (a folder): its `CFBundleIconFile` under "Contents/Resources".
/// - A desktop entry (a ".desktop" file): its `Icon` when that is an absolute file, read by
///   any of Qt's image readers (a local system file, possibly SVG); a theme name gives none
///   here, the type icon looks it up by name.
/// - Any other regular file: the file itself as a picture (a custom icon, a chosen file).
/// Files from outside are read only up to `PluginIconView::kMaximumFileBytes` and decoded by
/// `PluginIconView::decode`: one too large, a vector picture or a broken one gives none.
[[nodiscard]] QImage image(const std::filesystem::path& path, int pixelSide);

/// The icon theme's icon for `path`'s type, by name only, so that no file of unknown kind is
/// opened (a FIFO would block): "application-x-executable" for a bundle, "folder" for another
/// folder, a desktop entry's `Icon` theme name (the entry, a regular file, is read), else
/// the type that the name's extension gives. Main thread.
[[nodiscard]] QIcon typeIcon(const std::filesystem::path& path);

} // namespace tessra::FileIcons
