#include "TessraCore/Foundation/JSONCoding.h"

#include "TessraCore/Foundation/Uuid.h"

#include "Platform/Files/FileIO.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tessra::JSONCoding {
namespace fs = std::filesystem;

namespace {

void requireFinite(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::number_float:
        if (!std::isfinite(value.get<double>()))
            throw JSONError::encoding("无法编码非有限数值");
        return;
    case Json::value_t::array:
    case Json::value_t::object:
        for (const auto& element : value)
            requireFinite(element);
        return;
    default:
        return;
    }
}

/// Closes a descriptor and removes the temporary file unless released.
class TemporaryFile final {
public:
    TemporaryFile(fs::path path, int descriptor) : m_path(std::move(path)), m_descriptor(descriptor) {}
    ~TemporaryFile()
    {
        close();
        if (!m_committed)
            ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    [[nodiscard]] int descriptor() const noexcept { return m_descriptor; }
    int close() noexcept
    {
        if (m_descriptor < 0)
            return 0;
        const int result = ::close(m_descriptor);
        m_descriptor = -1;
        return result;
    }
    void commit() noexcept { m_committed = true; }

private:
    fs::path m_path;
    int m_descriptor;
    bool m_committed = false;
};

} // namespace

std::string dump(const Json& value, bool pretty)
{
    requireFinite(value);
    // nlohmann's objects are std::maps, so keys always come out sorted.
    return value.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

Json parse(std::string_view bytes)
{
    try {
        return Json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::exception& error) {
        throw JSONError::decoding(std::string("无法解析 JSON：") + error.what());
    }
}

std::string readData(const fs::path& file)
{
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        throwFileError("open", file, errno);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int code = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(descriptor);
        throwFileError("open", file, code);
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            ::close(descriptor);
            throwFileError("read", file, code);
        }
        if (count == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return bytes;
}

void writeData(std::string_view bytes, const fs::path& target, std::optional<mode_t> newFileMode)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    fs::create_directories(folder);

    std::optional<mode_t> mode = newFileMode;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0)
        mode = existing.st_mode & 07777;

    const fs::path temporary = folder / ("." + target.filename().string() + "." + Uuid::random().text() + ".tmp");
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                  mode ? *mode : 0666);
    if (descriptor < 0)
        throwFileError("open", temporary, errno);
    TemporaryFile file(temporary, descriptor);
    // The umask may have narrowed the mode; set it exactly before any byte lands.
    if (mode && ::fchmod(descriptor, *mode) != 0)
        throwFileError("chmod", temporary, errno);
    writeAll(descriptor, bytes, temporary);
    // The bytes reach the device before the name does, and the name before we return:
    // after a power cut the target holds the old file or the new one, never an empty one.
    syncFile(descriptor, temporary);
    if (file.close() != 0)
        throwFileError("close", temporary, errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        throwFileError("rename", target, errno);
    file.commit();
    syncFolder(folder);
}

} // namespace tessra::JSONCoding
