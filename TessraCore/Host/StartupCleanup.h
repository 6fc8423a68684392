#pragma once

#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Host/PluginFolderListing.h"

namespace tessra {

/// What a crash or a forced quit leaves behind of the platform's own files, removed at
/// start-up before anything reads them. Only entries directly in the platform's own
/// folders, by the exact names the platform gives them, are touched; links are never
/// followed, and plug-ins' data folders are left alone.
namespace StartupCleanup {

/// Removes, ignoring every failure:
/// - the installer's staging folders `Downloads/extract-<UUID>` (a link of that name too);
/// - the temporary files ".<name>.<UUID>.tmp" of the replacing write, regular files only,
///   in `Config/`, in each `Plugins/<id>/` and in the catalog cache's folder;
/// - package downloads of the repository service left in `Downloads/`, regular files
///   only: "<id>-<version>-<tag>.tpp" and the download in progress ".tessra-download-<6>".
void removeLeftovers(const PluginPaths& paths) noexcept;
/// The same, finding the plug-in folders' files in `plugins`, the start-up's one listing
/// of `Plugins/` (aside copies it recovered since are no temporary files).
void removeLeftovers(const PluginPaths& paths, const PluginFolderListing& plugins) noexcept;

} // namespace StartupCleanup
} // namespace tessra
