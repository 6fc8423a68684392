#include "tools/ditto/ZipUnpacker.h"

#include "TessraCore/Package/LittleEndian.h"
#include "TessraCore/Package/PackageLimits.h"
#include "TessraCore/Package/ZipArchive.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessra {
namespace {

constexpr std::uint32_t kZip64Marker32 = 0xffffffff;
constexpr std::uint16_t kZip64ExtraField = 0x0001;
constexpr std::uint16_t kEncryptedFlag = 0x0001;
constexpr std::uint16_t kStored = 0;

constexpr std::uint16_t kFileTypeMask = 0xf000;
constexpr std::uint16_t kRegularType = 0x8000;
constexpr std::uint16_t kDirectoryType = 0x4000;
constexpr std::uint16_t kAnyExecuteBits = 0111;
constexpr mode_t kFileMode = 0644;
constexpr mode_t kExecutableMode = 0755;
constexpr mode_t kFolderMode = 0755;

[[noreturn]] void refuse(const std::string& reason)
{
    throw std::runtime_error(reason);
}

[[noreturn]] void refuseSystem(const std::string& what, int error)
{
    refuse(what + ": " + std::system_category().message(error));
}

bool hasZip64Field(const unsigned char* extra, std::size_t length) noexcept
{
    std::size_t offset = 0;
    while (offset + 4 <= length) {
        if (readLittleEndian16(extra + offset) == kZip64ExtraField)
            return true;
        offset += 4 + readLittleEndian16(extra + offset + 2);
    }
    return false;
}

} // namespace

ZipUnpacker::ZipUnpacker(std::filesystem::path package, std::filesystem::path destination)
    : m_packagePath(std::move(package))
    , m_destinationPath(std::move(destination))
{
}

void ZipUnpacker::unpack()
{
    const std::vector<ZipEntry> entries = ZipArchive::readEntries(m_packagePath);
    ZipArchive::validate(entries);
    m_package.emplace(m_packagePath, "package");
    const std::vector<Item> items = plan(entries);
    openDestination();
    for (const Item& item : items) {
        if (item.isDirectory)
            m_destination->makeFolder(item.path);
        else
            writeFile(item);
    }
}

void ZipUnpacker::openDestination()
{
    std::error_code error;
    std::filesystem::create_directories(m_destinationPath, error);
    if (error)
        refuse("cannot create " + m_destinationPath.string() + ": " + error.message());
    FileDescriptor destination(::open(m_destinationPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!destination.isOpen())
        refuseSystem("cannot open " + m_destinationPath.string(), errno);
    m_destination.emplace(m_destinationPath, std::move(destination),
                          UnpackDestination::Options {.existingName = UnpackDestination::ExistingName::alreadyExists,
                                                      .enteredFolderMode = kFolderMode});
}

std::vector<ZipUnpacker::Item> ZipUnpacker::plan(const std::vector<ZipEntry>& entries)
{
    std::vector<Item> items;
    items.reserve(entries.size());
    std::vector<ZipEntry> localEntries;
    localEntries.reserve(entries.size());
    for (const ZipEntry& entry : entries) {
        items.push_back(readLocalHeader(entry));
        // The local names go through the very rules the central names passed.
        ZipEntry local = entry;
        local.name = items.back().path + (items.back().isDirectory ? "/" : "");
        local.isDirectory = items.back().isDirectory;
        localEntries.push_back(std::move(local));
    }
    ZipArchive::validate(localEntries);
    refuseOverlaps(items);
    return items;
}

ZipUnpacker::Item ZipUnpacker::readLocalHeader(const ZipEntry& entry)
{
    const std::string& name = entry.name;
    if (entry.localHeaderOffset == kZip64Marker32 || entry.compressedSize == kZip64Marker32 || entry.uncompressedSize == kZip64Marker32)
        refuse(name + ": ZIP64 entries are not supported");
    const ZipEntryReader::LocalHeader header = m_package->readLocalHeader(entry, name);
    if (header.compressionMethod != entry.compressionMethod)
        refuse(name + ": local and central compression methods differ");
    if ((header.flags & kEncryptedFlag) != (entry.flags & kEncryptedFlag))
        refuse(name + ": local and central encryption flags differ");
    if (header.compressedSize == kZip64Marker32 || header.uncompressedSize == kZip64Marker32)
        refuse(name + ": ZIP64 entries are not supported");

    Item item;
    item.central = entry;
    item.dataOffset = header.dataOffset;
    item.spanEnd = m_package->dataEnd(entry, header, name);

    const std::vector<unsigned char> nameAndExtra = m_package->readBytes(header.nameOffset, header.nameLength + header.extraLength);
    if (hasZip64Field(nameAndExtra.data() + header.nameLength, header.extraLength))
        refuse(name + ": ZIP64 entries are not supported");
    std::string localName = ZipArchive::decodeName(std::string_view(reinterpret_cast<const char*>(nameAndExtra.data()), header.nameLength));

    const auto fileType = static_cast<std::uint16_t>(entry.unixMode & kFileTypeMask);
    if (fileType != 0 && fileType != kRegularType && fileType != kDirectoryType)
        refuse(name + ": only regular files and folders can be unpacked");
    item.isDirectory = entry.isDirectory || localName.ends_with('/');
    if (localName.ends_with('/'))
        localName.pop_back();
    item.path = std::move(localName);
    item.isExecutable = (entry.unixMode & kAnyExecuteBits) != 0;
    if (!item.isDirectory && entry.compressionMethod == kStored && entry.compressedSize != entry.uncompressedSize)
        refuse(name + ": stored entry has unequal sizes");
    return item;
}

void ZipUnpacker::refuseOverlaps(std::vector<Item> items) const
{
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.central.localHeaderOffset < b.central.localHeaderOffset; });
    for (std::size_t index = 1; index < items.size(); ++index) {
        if (items[index].central.localHeaderOffset < items[index - 1].spanEnd)
            refuse(items[index - 1].central.name + " and " + items[index].central.name + ": entries overlap");
    }
}

void ZipUnpacker::writeFile(const Item& item)
{
    const FileDescriptor output = m_destination->createFile(item.path);
    m_package->readData(item.central, item.dataOffset, item.path, [&](const unsigned char* bytes, std::size_t count) {
        m_totalWritten += count;
        if (m_totalWritten > static_cast<std::uint64_t>(PackageLimits::maximumTotalUncompressedSize))
            refuse("unpacked data exceeds the package limit");
        UnpackDestination::writeAll(output.get(), bytes, count, item.path);
    });
    // Only the execute bits survive: no setuid, setgid or sticky bits, no odd permissions.
    if (::fchmod(output.get(), item.isExecutable ? kExecutableMode : kFileMode) != 0)
        refuseSystem("cannot set the mode of " + item.path, errno);
}

} // namespace tessra
