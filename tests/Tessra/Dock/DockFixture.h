/*
 * Sets up what the Dock tests act on and reads the results back. DockHome prepares the folders,
 * writeDock() puts a preferences file there made of fileTile() strings, the object from
 * installer() works against that home, and dock() parses the file for comparison. Whole trees are
 * owned by Plist, while tileAt() returns a bare node that lives only as long as its tree.
 */
#pragma once

// A home of the test's own with a Dock preferences file, a Tessra bundle holding the
// build's stand-ins, and libplist trees for comparing property lists.

#include "Tessra/Dock/DockLauncherInstaller.h"
#include "tests/Support/BundleFixture.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/Support/TemporaryDirectory.h"

#include <plist/plist.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tessra::test {

namespace fs = std::filesystem;

// Frees a whole tree through its root. Only roots may be handed to a Plist: a node taken out of a
// tree belongs to that tree and would be freed twice.
struct FreePlist {
    void operator()(plist_t node) const noexcept { plist_free(node); }
};
using Plist = std::unique_ptr<void, FreePlist>;

inline Plist parsePlist(const std::string& bytes)
{
    // Starts as null, so bytes that cannot be parsed give an empty Plist and not a wild pointer.
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    return Plist(root);
}

/// A node's XML form: two property lists are equal when these are.
inline std::string xmlOf(plist_t node)
{
    // A missing node gives text that no XML output equals, so it can be compared like any other
    // node.
    if (node == nullptr)
        return "<none>";
    char* raw = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &raw, &length);
    std::string text(raw, length);
    // The buffer belongs to libplist and goes back through its own function, after the text was
    // copied out.
    plist_to_xml_free(raw);
    return text;
}

inline std::string binaryOf(plist_t node)
{
    char* raw = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &raw, &length);
    // The length is needed here: binary property lists contain zero bytes, at which a plain C
    // string would end.
    std::string bytes(raw, length);
    plist_to_bin_free(raw);
    return bytes;
}

/// A copy of `node` without `keys` (a dictionary).
inline Plist without(plist_t node, const std::vector<const char*>& keys)
{
    // A deep copy, so the tree passed in stays whole for further comparisons. Keys that are not
    // there are skipped.
    Plist copy(plist_copy(node));
    for (const char* key : keys) {
        if (plist_dict_get_item(copy.get(), key) != nullptr)
            plist_dict_remove_item(copy.get(), key);
    }
    return copy;
}

// The node is borrowed from `root`: do not free it or wrap it in a Plist.
inline plist_t tileAt(plist_t root, uint32_t index)
{
    return plist_array_get_item(plist_dict_get_item(root, "persistent-apps"), index);
}

inline std::string stringAt(plist_t dictionary, const std::vector<const char*>& path)
{
    // Walks down one key at a time. Once a step is not a dictionary or lacks the key, the node is
    // null and stays null to the end. On a file tile, the path tile-data, file-data, _CFURLString
    // gives its URL.
    plist_t node = dictionary;
    for (const char* key : path)
        node = node != nullptr && plist_get_node_type(node) == PLIST_DICT ? plist_dict_get_item(node, key) : nullptr;
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING)
        return "<none>";
    char* raw = nullptr;
    // The call hands out a copy that the caller owns, hence the free() below.
    plist_get_string_val(node, &raw);
    std::string value = raw;
    std::free(raw);
    return value;
}

inline std::string fileTile(const std::string& url, const std::string& identifier, const std::string& extra = "")
{
    // The arguments go into the XML unescaped, so they must not contain & or <. The GUID follows
    // from the length of the URL: it is the same in each run, but the Safari and MyApps tiles,
    // both with 32 characters, share 253408, so do not tell tiles apart by it.
    return "<dict><key>GUID</key><integer>" + std::to_string(url.size() * 7919) + "</integer>"
           "<key>tile-data</key><dict>"
           "<key>book</key><data>Ym9vawAAAAA=</data>"
           "<key>bundle-identifier</key><string>" + identifier + "</string>"
           "<key>file-data</key><dict><key>_CFURLString</key><string>" + url + "</string>"
           "<key>_CFURLStringType</key><integer>15</integer></dict>"
           "<key>file-mod-date</key><date>2024-03-01T10:20:30Z</date>"
           "<key>file-label</key><string>" + identifier + "</string></dict>"
           "<key>tile-type</key><string>file-tile</string>" + extra + "</dict>";
}

/// A Dock holding `tiles` and keys of every kind besides them.
inline std::string dockPreferences(const std::vector<std::string>& tiles)
{
    std::string apps;
    for (const auto& tile : tiles)
        apps += tile;
    // The mix of types lets a comparison show when a rewrite drops or converts a value that has
    // nothing to do with the tiles.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>autohide</key><false/>"
           "<key>mod-count</key><integer>42</integer>"
           "<key>persistent-apps</key><array>" + apps + "</array>"
           "<key>persistent-others</key><array><dict><key>tile-type</key><string>directory-tile</string></dict></array>"
           "<key>region</key><string>CN</string>"
           "<key>tilesize</key><real>48.5</real>"
           "<key>trash-full</key><date>2023-12-24T08:00:00Z</date>"
           "<key>version</key><data>AAECAwQF</data>"
           "</dict></plist>\n";
}

inline const std::string kLaunchpadTile = fileTile("file:///System/Applications/Launchpad.app/", "com.apple.launchpad.launcher",
                                                   "<key>dock-extra-data</key><data>3q2+7w==</data>");
// Has to follow kLaunchpadTile, which it copies during initialization. Counted from 0, as tileAt()
// does, Launchpad is at index 3.
inline const std::vector<std::string> kStandardTiles = {
    fileTile("file:///Applications/Safari.app/", "com.apple.Safari"),
    fileTile("file:///Applications/MyApps.app/", "com.example.myapps"),
    fileTile("file:///Applications/Mail.app/", "com.apple.mail"),
    kLaunchpadTile,
    fileTile("file:///Applications/Notes.app/", "com.apple.Notes"),
};

/// The test's home with its Dock, and a Tessra bundle holding the build's stand-ins (its
/// launcher has no program, so opening its URL fails unless something listens).
struct DockHome {
    // Members are initialized in the order they stand, and later ones build on earlier ones: tools
    // and launcher need tessra, which needs bundles, and dockFile needs folders. Keep that order.
    ScopedUserFolders folders;
    TemporaryDirectory bundles;
    fs::path tessra = bundles / "Tessra.app";
    fs::path tools = tessra / "Contents/Resources/tools";
    fs::path launcher = tessra / "Contents/Helpers/TessraLauncher.app";
    std::string launcherIdentifier = uniqueBundleIdentifier("cn.tessra.test.dock-launcher");
    // Only a path; the constructor does not create this folder.
    fs::path systemApps = bundles / "System/Applications";
    fs::path dockFile = folders.home / "Library/Preferences/com.apple.dock.plist";

    DockHome()
    {
        fs::create_directories(tools);
        for (const auto& entry : fs::directory_iterator(fs::path(TESSRA_BUILD_DIR) / "tools")) {
            if (entry.is_regular_file())
                copyExecutable(entry.path(), tools / entry.path().filename());
        }
        writeInfoPlist(launcher, {{"CFBundleIdentifier", launcherIdentifier}});
        writeFile(tessra / "Contents/Info.plist", "<plist version=\"1.0\"><dict/></plist>\n");
    }

    // An empty path means the launcher in this bundle; another one lets a test act as if the
    // launcher had moved. The tools are this home's own copies, so breakTool() does not touch the
    // build's.
    [[nodiscard]] DockLauncherInstaller installer(const fs::path& launcherPath = {}) const
    {
        return DockLauncherInstaller({launcherPath.empty() ? launcher : launcherPath, ToolPaths(tools),
                                      {systemApps / "Apps.app", systemApps / "Launchpad.app"}});
    }

    /// Replaces the stand-in `tool` with one that fails.
    void breakTool(const std::string& tool) const
    {
        fs::remove(tools / tool);
        writeExecutable(tools / tool, "#!/bin/sh\necho broken >&2\nexit 1\n");
    }

    void writeDock(const std::vector<std::string>& tiles, bool binary = false) const
    {
        const std::string xml = dockPreferences(tiles);
        // Both forms come from the same XML and hold the same tree, so expectations need not
        // change with the format.
        writeFile(dockFile, binary ? binaryOf(parsePlist(xml).get()) : xml);
    }

    // Reads the file at each call, so a tree taken before a change stays as it was and can be
    // compared with a later one.
    [[nodiscard]] Plist dock() const { return parsePlist(readFile(dockFile)); }
};

} // namespace tessra::test
