#include "tools/hdiutil/ImageAttacher.h"

#include "tools/hdiutil/FolderRemover.h"
#include "TessraCore/Foundation/UnicodeText.h"
#include "TessraCore/Package/PathRules.h"
#include "TessraCore/Package/ZipArchive.h"

#include <cerrno>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessra {
namespace {

constexpr std::uint16_t kEncryptedFlag = 0x0001;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::size_t kLongestLinkTargetBytes = 4096;
/// The most an image may lay out: far more than any build of the program holds, far less
/// than a disk. A small image can inflate a thousandfold, so this is what stops a bomb.
constexpr std::uint64_t kMaximumContentBytes = std::uint64_t{1} << 30;

constexpr std::uint16_t kFileTypeMask = 0xf000;
constexpr std::uint16_t kRegularType = 0x8000;
constexpr std::uint16_t kDirectoryType = 0x4000;
constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kDefaultFileMode = 0644;
constexpr mode_t kDefaultFolderMode = 0755;
constexpr mode_t kWorkingFolderMode = 0700;

[[noreturn]] void refuse(const std::string& reason)
{
    throw std::runtime_error(reason);
}

[[noreturn]] void refuseSystem(const std::string& what, int code)
{
    refuse(what + ": " + std::system_category().message(code));
}

[[noreturn]] void refuseTooLarge()
{
    refuse("the image's contents exceed the limit of " + std::to_string(kMaximumContentBytes) + " bytes");
}

/// True when a link at `linkPath` pointing at `target` resolves inside the image, by a
/// rule that holds whatever other links lie on the way: ".." may only open the target,
/// climbing real folders above the link, and never further than the image's top.
bool targetStaysInside(std::string_view linkPath, std::string_view target)
{
    if (target.empty() || target.size() > kLongestLinkTargetBytes || target.front() == '/'
        || target.find('\0') != std::string_view::npos)
        return false;
    const std::size_t depth = UnpackDestination::components(linkPath).size() - 1;
    std::size_t climbs = 0;
    bool descended = false;
    for (const std::string& part : UnpackDestination::components(target)) {
        if (part.empty() || part == ".")
            continue;
        if (part != "..") {
            descended = true;
            continue;
        }
        // After a component that may itself be a link, ".." could lead anywhere.
        if (descended || ++climbs > depth)
            return false;
    }
    return true;
}

} // namespace

ImageAttacher::ImageAttacher(std::filesystem::path image, std::filesystem::path mountPoint)
    : m_imagePath(std::move(image))
    , m_mountPointPath(std::move(mountPoint))
{
}

void ImageAttacher::attach()
{
    const std::vector<ZipEntry> entries = ZipArchive::readEntries(m_imagePath, ZipArchive::Limits::container);
    m_image.emplace(m_imagePath, "image");
    const std::vector<Item> items = plan(entries);
    openMountPoint();
    try {
        layOut(items);
        applyFolderModes();
    } catch (...) {
        FolderRemover::removeContents(m_destination->descriptor());
        throw;
    }
}

void ImageAttacher::openMountPoint()
{
    if (::mkdir(m_mountPointPath.c_str(), kWorkingFolderMode) != 0 && errno != EEXIST)
        refuseSystem("cannot create " + m_mountPointPath.string(), errno);
    FileDescriptor mountPoint(::open(m_mountPointPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!mountPoint.isOpen())
        refuseSystem("cannot open " + m_mountPointPath.string(), errno);
    m_destination.emplace(m_mountPointPath, std::move(mountPoint),
                          UnpackDestination::Options {.existingName = UnpackDestination::ExistingName::creationError, .enteredFolderMode = std::nullopt});
    std::error_code error;
    if (!std::filesystem::is_empty(m_mountPointPath, error) || error)
        refuse(m_mountPointPath.string() + ": the mount point is not an empty folder");
}

std::vector<ImageAttacher::Item> ImageAttacher::plan(const std::vector<ZipEntry>& entries) const
{
    std::vector<Item> items;
    items.reserve(entries.size());
    std::set<std::string> seen;
    std::uint64_t declared = 0;
    for (const ZipEntry& entry : entries) {
        Item item = describe(entry);
        // Declared sizes refuse a bomb before its first byte is written; `m_written` holds
        // the line while writing as well.
        if (item.kind != Kind::folder && (declared += entry.uncompressedSize) > kMaximumContentBytes)
            refuseTooLarge();
        // The file systems the image may land on can ignore letter case: so must uniqueness.
        if (!seen.insert(lowercased(item.path)).second)
            refuse(item.path + ": the image holds this path twice");
        items.push_back(std::move(item));
    }
    return items;
}

ImageAttacher::Item ImageAttacher::describe(const ZipEntry& entry) const
{
    Item item;
    item.entry = entry;
    item.path = entry.name;
    if (item.path.ends_with('/'))
        item.path.pop_back();
    PathRules::validateRelativePath(item.path, "映像条目");
    if ((entry.flags & kEncryptedFlag) != 0)
        refuse(item.path + ": encrypted entries are not supported");
    if (entry.compressionMethod != kStored && entry.compressionMethod != kDeflated)
        refuse(item.path + ": unsupported compression method " + std::to_string(entry.compressionMethod));

    const auto fileType = static_cast<std::uint16_t>(entry.unixMode & kFileTypeMask);
    if (entry.isSymbolicLink)
        item.kind = Kind::link;
    else if (entry.isDirectory)
        item.kind = Kind::folder;
    else if (fileType == 0 || fileType == kRegularType)
        item.kind = Kind::file;
    else
        refuse(item.path + ": only files, folders and symbolic links can be attached");
    if (item.kind == Kind::link && entry.name.ends_with('/'))
        refuse(item.path + ": a symbolic link must not be a folder");
    const mode_t stored = static_cast<mode_t>(entry.unixMode) & kPermissionBits;
    item.mode = entry.unixMode == 0 ? (item.kind == Kind::folder ? kDefaultFolderMode : kDefaultFileMode) : stored;

    const ZipEntryReader::LocalHeader header = m_image->readLocalHeader(entry, item.path);
    if (header.compressionMethod != entry.compressionMethod || (header.flags & kEncryptedFlag) != (entry.flags & kEncryptedFlag))
        refuse(item.path + ": local and central headers differ");
    const std::vector<unsigned char> localName = m_image->readBytes(header.nameOffset, header.nameLength);
    if (ZipArchive::decodeName(std::string_view(reinterpret_cast<const char*>(localName.data()), localName.size())) != entry.name)
        refuse(item.path + ": local and central names differ");
    item.dataOffset = header.dataOffset;
    (void)m_image->dataEnd(entry, header, item.path);
    if (entry.compressionMethod == kStored && item.kind != Kind::folder && entry.compressedSize != entry.uncompressedSize)
        refuse(item.path + ": stored entry has unequal sizes");
    return item;
}

void ImageAttacher::layOut(const std::vector<Item>& items)
{
    for (const Item& item : items) {
        switch (item.kind) {
        case Kind::folder:
            m_destination->makeFolder(item.path);
            m_folderModes[item.path] = item.mode;
            break;
        case Kind::file:
            writeFile(item);
            break;
        case Kind::link:
            writeLink(item);
            break;
        }
    }
}

void ImageAttacher::writeFile(const Item& item)
{
    const FileDescriptor output = m_destination->createFile(item.path);
    m_image->readData(item.entry, item.dataOffset, item.path, [&](const unsigned char* bytes, std::size_t count) {
        m_written += count;
        if (m_written > kMaximumContentBytes)
            refuseTooLarge();
        UnpackDestination::writeAll(output.get(), bytes, count, item.path);
    });
    if (::fchmod(output.get(), item.mode) != 0)
        refuseSystem("cannot set the mode of " + item.path, errno);
}

void ImageAttacher::writeLink(const Item& item)
{
    if (item.entry.uncompressedSize > kLongestLinkTargetBytes)
        refuse(item.path + ": the link target is too long");
    std::string target;
    m_image->readData(item.entry, item.dataOffset, item.path, [&](const unsigned char* bytes, std::size_t count) {
        target.append(reinterpret_cast<const char*>(bytes), count);
    });
    if (!targetStaysInside(item.path, target))
        refuse(item.path + ": the link leads outside the image: " + target);
    const auto parts = UnpackDestination::components(item.path);
    const FileDescriptor folder = m_destination->openFolder(parts, parts.size() - 1);
    if (::symlinkat(target.c_str(), folder.get(), parts.back().c_str()) != 0)
        refuseSystem("cannot create " + item.path, errno);
}

void ImageAttacher::applyFolderModes()
{
    // Deepest first, so a read-only folder is closed only once everything below it is in place.
    const std::set<std::string>& folders = m_destination->madeFolders();
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        const auto stored = m_folderModes.find(*folder);
        const mode_t mode = stored == m_folderModes.end() ? kDefaultFolderMode : stored->second;
        if (::fchmodat(m_destination->descriptor(), folder->c_str(), mode, AT_SYMLINK_NOFOLLOW) != 0)
            refuseSystem("cannot set the mode of " + *folder, errno);
    }
}

} // namespace tessra
