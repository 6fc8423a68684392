#include "TessraBuiltins/SystemInfo/SystemInfoCollector.h"

#include "AppleDeviceKit/DeviceCatalog.h"
#include "Platform/Files/UserFolders.h"
#include "TessraCore/Foundation/HostEnvironment.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tessra {
namespace {
namespace fs = std::filesystem;

constexpr std::string_view kUnknown = "未知";
/// Kernel files are small; a file beyond this is not what it claims to be.
constexpr auto kMaximumFileBytes = std::size_t{1024 * 1024};
/// /proc/cpuinfo grows with the core count; the first entry says what we need.
constexpr auto kMaximumCpuinfoLines = std::size_t{20'000};
constexpr auto kBytesPerKibibyte = std::uint64_t{1024};

// --- Reading the kernel's text files ---------------------------------------------------

std::optional<std::string> readSmallFile(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    while (text.size() < kMaximumFileBytes && stream.read(buffer, sizeof buffer).gcount() > 0)
        text.append(buffer, static_cast<std::size_t>(stream.gcount()));
    if (stream.bad())
        return std::nullopt;
    return text;
}

bool isBlankByte(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text) noexcept
{
    while (!text.empty() && isBlankByte(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlankByte(text.back()))
        text.remove_suffix(1);
    return text;
}

/// A file's text without surrounding white space; nothing when unreadable.
std::optional<std::string> readTrimmed(const fs::path& file)
{
    auto text = readSmallFile(file);
    if (!text)
        return std::nullopt;
    return std::string(trimmed(*text));
}

/// The whole of `text` as a number of type T, in `base`; nothing for anything else.
template <class T>
std::optional<T> parseNumber(std::string_view text, int base = 10)
{
    text = trimmed(text);
    T value{};
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<double> parseDecimal(std::string_view text)
{
    text = trimmed(text);
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

template <class T>
std::optional<T> readNumber(const fs::path& file)
{
    const auto text = readSmallFile(file);
    return text ? parseNumber<T>(*text) : std::nullopt;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (true) {
        line = trimmed(line);
        if (line.empty())
            return fields;
        std::size_t end = 0;
        while (end < line.size() && !isBlankByte(line[end]))
            ++end;
        fields.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
}

/// "key : value" of a /proc file, the key and value trimmed; nothing without a colon.
std::optional<std::pair<std::string_view, std::string_view>> keyValue(std::string_view line)
{
    const auto colon = line.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    return std::pair{trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1))};
}

// --- The sources, one by one ---------------------------------------------------------------

std::string hostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return std::string(kUnknown);
    return name;
}

std::string kernelRelease()
{
    struct utsname system {};
    if (::uname(&system) != 0 || system.release[0] == '\0')
        return std::string(kUnknown);
    return system.release;
}

std::string modelName(const fs::path& root)
{
    const auto model = readTrimmed(root / "sys/class/dmi/id/product_name");
    return model && !model->empty() ? *model : std::string(kUnknown);
}

/// The first "model name" of /proc/cpuinfo, else its first "Hardware" (ARM boards).
std::string chipName(const fs::path& root)
{
    std::ifstream stream(root / "proc/cpuinfo");
    std::optional<std::string> hardware;
    std::string line;
    for (std::size_t count = 0; count < kMaximumCpuinfoLines && std::getline(stream, line); ++count) {
        const auto entry = keyValue(line);
        if (!entry || entry->second.empty())
            continue;
        if (entry->first == "model name")
            return std::string(entry->second);
        if (entry->first == "Hardware" && !hardware)
            hardware = std::string(entry->second);
    }
    return hardware.value_or(std::string(kUnknown));
}

int onlineProcessors()
{
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    return count >= 1 && count <= std::numeric_limits<int>::max() ? static_cast<int>(count) : 1;
}

/// The number of CPUs of a kernel CPU list such as "0-7,16-23".
std::optional<int> cpuListCount(std::string_view list)
{
    list = trimmed(list);
    if (list.empty())
        return std::nullopt;
    long long count = 0;
    while (!list.empty()) {
        const auto comma = list.find(',');
        const auto range = list.substr(0, comma);
        const auto dash = range.find('-');
        const auto first = parseNumber<unsigned>(range.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : parseNumber<unsigned>(range.substr(dash + 1));
        if (!first || !last || *last < *first)
            return std::nullopt;
        count += static_cast<long long>(*last) - *first + 1;
        if (count > std::numeric_limits<int>::max())
            return std::nullopt;
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return static_cast<int>(count);
}

/// Hybrid processors list their performance and efficiency cores apart.
void readCoreKinds(const fs::path& root, SystemInfoSnapshot& snapshot)
{
    const auto performance = readSmallFile(root / "sys/devices/cpu_core/cpus");
    const auto efficiency = readSmallFile(root / "sys/devices/cpu_atom/cpus");
    if (!performance || !efficiency)
        return;
    const auto performanceCount = cpuListCount(*performance);
    const auto efficiencyCount = cpuListCount(*efficiency);
    if (!performanceCount || !efficiencyCount)
        return;
    snapshot.performanceCores = performanceCount;
    snapshot.efficiencyCores = efficiencyCount;
}

/// A "<number> kB" value of /proc/meminfo in bytes; nothing when garbled or too large.
std::optional<std::uint64_t> kibibytes(std::string_view value)
{
    const auto fields = splitFields(value);
    if (fields.empty())
        return std::nullopt;
    const auto count = parseNumber<std::uint64_t>(fields.front());
    if (!count || *count > std::numeric_limits<std::uint64_t>::max() / kBytesPerKibibyte)
        return std::nullopt;
    return *count * kBytesPerKibibyte;
}

void readMemory(const fs::path& root, SystemInfoSnapshot& snapshot)
{
    const auto text = readSmallFile(root / "proc/meminfo");
    if (!text)
        return;
    std::optional<std::uint64_t> total;
    std::optional<std::uint64_t> available;
    for (const auto line : splitLines(*text)) {
        const auto entry = keyValue(line);
        if (!entry)
            continue;
        if (entry->first == "MemTotal" && !total)
            total = kibibytes(entry->second);
        else if (entry->first == "MemAvailable" && !available)
            available = kibibytes(entry->second);
    }
    snapshot.physicalMemoryBytes = total.value_or(0);
    snapshot.memoryAvailableBytes = available;
    if (total && available)
        snapshot.memoryUsedBytes = *total > *available ? *total - *available : 0;
}

/// One value of os-release: unquoted, with the shell escapes of double quotes undone.
std::string osReleaseValue(std::string_view value)
{
    value = trimmed(value);
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\''))
        return std::string(value);
    const char quote = value.front();
    std::string result;
    for (std::size_t at = 1; at < value.size() && value[at] != quote; ++at) {
        if (quote == '"' && value[at] == '\\' && at + 1 < value.size())
            ++at;
        result += value[at];
    }
    return result;
}

void readOperatingSystem(const fs::path& root, SystemInfoSnapshot& snapshot)
{
    snapshot.macOSName = "Linux";
    auto text = readSmallFile(root / "etc/os-release");
    if (!text)
        text = readSmallFile(root / "usr/lib/os-release");
    if (!text)
        return;
    for (const auto line : splitLines(*text)) {
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const auto key = trimmed(line.substr(0, equals));
        const auto value = osReleaseValue(line.substr(equals + 1));
        if (key == "NAME" && !value.empty())
            snapshot.macOSName = value;
        else if (key == "VERSION_ID")
            snapshot.macOSVersion = value;
        else if (key == "BUILD_ID")
            snapshot.macOSBuild = value;
    }
}

void readUptime(const fs::path& root, SystemInfoSnapshot& snapshot)
{
    const auto text = readSmallFile(root / "proc/uptime");
    if (!text)
        return;
    const auto fields = splitFields(*text);
    if (fields.empty())
        return;
    if (const auto seconds = parseDecimal(fields.front()); seconds && *seconds >= 0)
        snapshot.uptimeSeconds = *seconds;
}

/// The kernel's boot time; without one, the clock less the uptime.
void readBootDate(const SystemInfoSources& sources, SystemInfoSnapshot& snapshot)
{
    if (const auto text = readSmallFile(sources.root / "proc/stat")) {
        for (const auto line : splitLines(*text)) {
            const auto fields = splitFields(line);
            if (fields.size() < 2 || fields[0] != "btime")
                continue;
            if (const auto seconds = parseNumber<std::int64_t>(fields[1]); seconds && *seconds > 0) {
                snapshot.bootDate = TimePoint(std::chrono::seconds(*seconds));
                return;
            }
        }
    }
    if (!sources.clock)
        return;
    const auto uptime = std::chrono::duration_cast<TimePoint::duration>(
        std::chrono::duration<double>(snapshot.uptimeSeconds));
    snapshot.bootDate = std::chrono::time_point_cast<std::chrono::seconds>(sources.clock() - uptime);
}

std::int64_t clampedProduct(std::uint64_t count, std::uint64_t size)
{
    constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (size != 0 && count > kLargest / size)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(count * size);
}

void readDisk(SystemInfoSnapshot& snapshot)
{
    struct statvfs volume {};
    if (::statvfs(UserFolders::homeDirectory().c_str(), &volume) != 0 && ::statvfs("/", &volume) != 0)
        return;
    snapshot.diskTotalBytes = clampedProduct(volume.f_blocks, volume.f_frsize);
    snapshot.diskFreeBytes = clampedProduct(volume.f_bavail, volume.f_frsize);
}

/// The route table writes addresses as the hex of their bytes in memory order.
std::string dottedQuad(std::uint32_t address)
{
    return std::to_string(address & 0xff) + "." + std::to_string(address >> 8 & 0xff) + "."
        + std::to_string(address >> 16 & 0xff) + "." + std::to_string(address >> 24 & 0xff);
}

struct FreeInterfaceAddresses {
    void operator()(ifaddrs* list) const noexcept { ::freeifaddrs(list); }
};

std::optional<std::string> firstIPv4Address(std::string_view interfaceName)
{
    ifaddrs* raw = nullptr;
    if (::getifaddrs(&raw) != 0)
        return std::nullopt;
    const std::unique_ptr<ifaddrs, FreeInterfaceAddresses> list(raw);
    for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || entry->ifa_name == nullptr
            || interfaceName != entry->ifa_name)
            continue;
        sockaddr_in address{};
        std::memcpy(&address, entry->ifa_addr, sizeof address);
        char text[INET_ADDRSTRLEN] = {};
        if (::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text) != nullptr)
            return std::string(text);
    }
    return std::nullopt;
}

/// The default route (destination and mask 0) of the lowest metric, the first of equals.
void readNetwork(const fs::path& root, SystemInfoSnapshot& snapshot)
{
    const auto text = readSmallFile(root / "proc/net/route");
    if (!text)
        return;
    std::optional<std::uint32_t> bestMetric;
    std::uint32_t gateway = 0;
    const auto lines = splitLines(*text);
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const auto fields = splitFields(lines[index]);
        if (fields.size() < 8)
            continue;
        const auto destination = parseNumber<std::uint32_t>(fields[1], 16);
        const auto routeGateway = parseNumber<std::uint32_t>(fields[2], 16);
        const auto metric = parseNumber<std::uint32_t>(fields[6]);
        const auto mask = parseNumber<std::uint32_t>(fields[7], 16);
        if (destination != 0u || mask != 0u || !routeGateway || !metric)
            continue;
        if (bestMetric && *metric >= *bestMetric)
            continue;
        bestMetric = metric;
        snapshot.networkInterface = std::string(fields[0]);
        gateway = *routeGateway;
    }
    if (!snapshot.networkInterface)
        return;
    if (gateway != 0)
        snapshot.networkGateway = dottedQuad(gateway);
    snapshot.primaryIPv4 = firstIPv4Address(*snapshot.networkInterface);
}

/// `amount` ÷ `rate` hours in whole minutes; rates may be reported negative while discharging.
std::optional<int> minutesLeft(const fs::path& supply, const char* amountName, const char* rateName)
{
    const auto amount = readNumber<std::int64_t>(supply / amountName);
    const auto rate = readNumber<std::int64_t>(supply / rateName);
    if (!amount || !rate || *amount < 0 || *rate == 0 || *rate == std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    const auto magnitude = static_cast<long double>(*rate < 0 ? -*rate : *rate);
    const long double minutes = static_cast<long double>(*amount) * 60 / magnitude;
    if (minutes >= static_cast<long double>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(minutes);
}

/// The machine's own battery: the first power supply, by name, of type "Battery" that
/// does not belong to a device such as a wireless mouse.
std::optional<fs::path> batteryFolder(const fs::path& root)
{
    std::vector<fs::path> supplies;
    std::error_code error;
    for (fs::directory_iterator entries(root / "sys/class/power_supply", error);
         !error && entries != fs::directory_iterator(); entries.increment(error))
        supplies.push_back(entries->path());
    std::ranges::sort(supplies);
    for (const auto& supply : supplies) {
        if (readTrimmed(supply / "type") == "Battery" && readTrimmed(supply / "scope") != "Device")
            return supply;
    }
    return std::nullopt;
}

void readBattery(const fs::path& root, SystemInfoSnapshot& snapshot)
{
    const auto supply = batteryFolder(root);
    if (!supply)
        return;
    snapshot.batteryPercent = readNumber<int>(*supply / "capacity");
    const auto status = readTrimmed(*supply / "status");
    snapshot.batteryCharging = status == "Charging";
    if (status != "Discharging")
        return;
    snapshot.batteryTimeRemainingMinutes = minutesLeft(*supply, "energy_now", "power_now");
    if (!snapshot.batteryTimeRemainingMinutes)
        snapshot.batteryTimeRemainingMinutes = minutesLeft(*supply, "charge_now", "current_now");
}

std::optional<int> roundedPixels(int points, double ratio)
{
    const double pixels = std::round(points * ratio);
    if (!std::isfinite(pixels) || pixels < 0 || pixels > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(pixels);
}

void readDisplays(const DisplaySource* source, SystemInfoSnapshot& snapshot)
{
    if (source == nullptr)
        return;
    std::optional<DisplaySource::Displays> displays;
    try {
        displays = source->displays();
    } catch (...) {
        return;
    }
    if (!displays || displays->pointWidth <= 0 || displays->pointHeight <= 0)
        return;
    snapshot.displayPointWidth = displays->pointWidth;
    snapshot.displayPointHeight = displays->pointHeight;
    snapshot.displayPixelWidth = roundedPixels(displays->pointWidth, displays->devicePixelRatio);
    snapshot.displayPixelHeight = roundedPixels(displays->pointHeight, displays->devicePixelRatio);
    if (std::isfinite(displays->refreshRate) && displays->refreshRate > 0)
        snapshot.displayRefreshRate = displays->refreshRate;
    snapshot.displayCount = std::max(displays->screenCount, 1);
}

void readDevice(SystemInfoSnapshot& snapshot)
{
    const auto entry = DeviceCatalog::shared().lookup(snapshot.model);
    if (!entry)
        return;
    snapshot.deviceName = entry->name;
    snapshot.deviceGeneration = entry->generation;
    snapshot.deviceCategory = entry->category;
    snapshot.artworkURL = DeviceCatalog::artworkFile(*entry);
}

} // namespace

SystemInfoSnapshot SystemInfoCollector::collect() noexcept
{
    SystemInfoSources sources;
    sources.display = DisplaySource::installed();
    return collect(sources);
}

SystemInfoSnapshot SystemInfoCollector::collect(const SystemInfoSources& sources) noexcept
{
    SystemInfoSnapshot snapshot;
    snapshot.hostname = std::string(kUnknown);
    snapshot.model = std::string(kUnknown);
    snapshot.chip = std::string(kUnknown);
    snapshot.kernelVersion = std::string(kUnknown);
    snapshot.cpuCores = 1;
    try {
        snapshot.hostname = hostName();
        snapshot.model = modelName(sources.root);
        snapshot.chip = chipName(sources.root);
        snapshot.cpuCores = onlineProcessors();
        readCoreKinds(sources.root, snapshot);
        readMemory(sources.root, snapshot);
        readOperatingSystem(sources.root, snapshot);
        snapshot.kernelVersion = kernelRelease();
        snapshot.architecture = HostEnvironment::currentArchitecture();
        readUptime(sources.root, snapshot);
        readBootDate(sources, snapshot);
        readDisk(snapshot);
        readNetwork(sources.root, snapshot);
        readBattery(sources.root, snapshot);
        readDisplays(sources.display.get(), snapshot);
        readDevice(snapshot);
    } catch (...) {
        // Only allocation can fail here: what was read so far is the snapshot.
    }
    return snapshot;
}

} // namespace tessra
