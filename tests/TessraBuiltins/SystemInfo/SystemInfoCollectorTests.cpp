/*
 * Feeds SystemInfoCollector a temporary folder laid out like /proc, /sys and /etc and compares the
 * snapshot it returns. A test writes its files first, then collects with sources that carry that
 * root, a fixed clock and perhaps a display source. Facts that come from system calls, such as the
 * host name, are still those of the real machine. The last two tests collect without sources of
 * their own, one of them through the display source installed for the whole process, which it has
 * to remove again.
 */
#include "TessraBuiltins/SystemInfo/SystemInfoCollector.h"

#include "TessraCore/Foundation/HostEnvironment.h"

#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace tessra {
namespace {

// The "kB" of /proc/meminfo means 1024 bytes, so expected memory sizes are multiplied by this.
constexpr std::uint64_t kKiB = 1024;
// A fixed time makes boot dates that are worked out from the clock comparable exactly.
const TimePoint kNow = TimePoint(std::chrono::seconds(1'800'000'000));

// Names eleven tab-separated columns. Test rows must fill them all, as a row cut short is not
// taken as a route.
constexpr const char* kRouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

/// A folder shaped like the kernel's /proc and /sys and the system's /etc.
class CollectorTest : public testing::Test {
protected:
    void write(const std::string& relative, const std::string& text) { test::writeFile(root / relative, text); }

    // With no argument the snapshot has no display facts. The clock is fixed in each call, so no
    // result depends on when the test runs.
    [[nodiscard]] SystemInfoSnapshot collect(std::shared_ptr<const DisplaySource> display = nullptr) const
    {
        SystemInfoSources sources;
        sources.root = root.path();
        sources.display = std::move(display);
        sources.clock = [] { return kNow; };
        return SystemInfoCollector::collect(sources);
    }

    // Writes one small file per attribute, each ending in a newline as in sysfs, so the collector
    // has to strip it. `name` matters too, as supplies are considered in name order.
    void writeBattery(const std::string& name, const std::map<std::string, std::string>& files)
    {
        for (const auto& [file, text] : files)
            write("sys/class/power_supply/" + name + "/" + file, text + "\n");
    }

    // googletest builds a new fixture for each test, so files written by one test are not seen by
    // the next.
    test::TemporaryDirectory root;
};

TEST_F(CollectorTest, AWellFormedRootFillsEveryFileField)
{
    write("sys/class/dmi/id/product_name", "MacBookPro18,3\n");
    // Two processors with different names: the first "model name" line gives the chip.
    write("proc/cpuinfo",
          "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7-1260P\n\n"
          "processor\t: 1\nmodel name\t: Another\n");
    // The range 0-7 counts as 8 cores; below, 8-15,20 gives 8 + 1 = 9.
    write("sys/devices/cpu_core/cpus", "0-7\n");
    write("sys/devices/cpu_atom/cpus", "8-15,20\n");
    // Used memory is the total less MemAvailable: 16384000 - 4096000 = 12288000 kB. MemFree is
    // there to show that it plays no part.
    write("proc/meminfo", "MemTotal:       16384000 kB\nMemFree:         1000000 kB\nMemAvailable:    4096000 kB\n");
    write("etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                            "VERSION_ID=\"12\"\nBUILD_ID=rolling\n");
    write("proc/stat", "cpu  1 2 3 4\nintr 5\nbtime 1700000000\nprocesses 9\n");
    write("proc/uptime", "93784.25 12345.00\n");
    // Two default routes (destination 00000000) compete and the metric 100 beats 600, though it is
    // listed last. The gateway's bytes are read back to front: 0102A8C0 becomes C0 A8 02 01, which
    // is 192.168.2.1.
    write("proc/net/route", std::string(kRouteHeader)
                                + "wlan9\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
                                + "tessra0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
                                + "tessra0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n");
    // A wireless mouse's battery sorts first but is not the machine's.
    writeBattery("0-hidpp-battery", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "5"}});
    writeBattery("AC", {{"type", "Mains"}});
    // 30000000 of energy at a draw of 15000000 lasts 2 hours, so 120 minutes. BAT1 has another
    // level and status, and none of it may show, since BAT0 comes first.
    writeBattery("BAT0", {{"type", "Battery"}, {"capacity", "80"}, {"status", "Discharging"},
                          {"energy_now", "30000000"}, {"power_now", "15000000"}});
    writeBattery("BAT1", {{"type", "Battery"}, {"capacity", "20"}, {"status", "Charging"}});

    const SystemInfoSnapshot snapshot = collect();

    EXPECT_EQ(snapshot.model, "MacBookPro18,3");
    EXPECT_EQ(snapshot.chip, "Intel(R) Core(TM) i7-1260P");
    EXPECT_EQ(snapshot.performanceCores, 8);
    EXPECT_EQ(snapshot.efficiencyCores, 9);
    EXPECT_EQ(snapshot.physicalMemoryBytes, 16'384'000 * kKiB);
    EXPECT_EQ(snapshot.memoryAvailableBytes, 4'096'000 * kKiB);
    EXPECT_EQ(snapshot.memoryUsedBytes, (16'384'000 - 4'096'000) * kKiB);
    // The macOS fields carry what os-release says: NAME rather than PRETTY_NAME, then VERSION_ID
    // and BUILD_ID.
    EXPECT_EQ(snapshot.macOSName, "Debian GNU/Linux");
    EXPECT_EQ(snapshot.macOSVersion, "12");
    EXPECT_EQ(snapshot.macOSBuild, "rolling");
    EXPECT_EQ(snapshot.bootDate, TimePoint(std::chrono::seconds(1'700'000'000)));
    EXPECT_DOUBLE_EQ(snapshot.uptimeSeconds, 93784.25);
    // The default route of the lowest metric; its gateway from the kernel's byte order.
    EXPECT_EQ(snapshot.networkInterface, "tessra0");
    EXPECT_EQ(snapshot.networkGateway, "192.168.2.1");
    EXPECT_EQ(snapshot.primaryIPv4, std::nullopt); // no such interface on this machine
    EXPECT_EQ(snapshot.batteryPercent, 80);
    EXPECT_EQ(snapshot.batteryCharging, false);
    EXPECT_EQ(snapshot.batteryTimeRemainingMinutes, 120);
    EXPECT_EQ(snapshot.architecture, HostEnvironment::currentArchitecture());

    // No display source, no catalogue entry.
    EXPECT_EQ(snapshot.displayPointWidth, std::nullopt);
    EXPECT_EQ(snapshot.displayCount, std::nullopt);
    EXPECT_EQ(snapshot.deviceName, std::nullopt);
    EXPECT_EQ(snapshot.artworkURL, std::nullopt);
}

// Missing files must not raise an error. Texts fall back to a fixed word or to nothing, total
// memory and uptime to zero, and the optional fields stay unset.
TEST_F(CollectorTest, AnEmptyRootLeavesEveryFileFieldAtItsFallback)
{
    const SystemInfoSnapshot snapshot = collect();

    EXPECT_EQ(snapshot.model, "未知");
    EXPECT_EQ(snapshot.chip, "未知");
    EXPECT_EQ(snapshot.performanceCores, std::nullopt);
    EXPECT_EQ(snapshot.efficiencyCores, std::nullopt);
    EXPECT_EQ(snapshot.physicalMemoryBytes, 0u);
    EXPECT_EQ(snapshot.memoryUsedBytes, std::nullopt);
    EXPECT_EQ(snapshot.memoryAvailableBytes, std::nullopt);
    EXPECT_EQ(snapshot.macOSName, "Linux");
    EXPECT_EQ(snapshot.macOSVersion, "");
    EXPECT_EQ(snapshot.macOSBuild, "");
    EXPECT_EQ(snapshot.uptimeSeconds, 0.0);
    // With neither a boot time nor an uptime, the date is the clock less zero seconds.
    EXPECT_EQ(snapshot.bootDate, kNow);
    EXPECT_EQ(snapshot.networkInterface, std::nullopt);
    EXPECT_EQ(snapshot.networkGateway, std::nullopt);
    EXPECT_EQ(snapshot.primaryIPv4, std::nullopt);
    EXPECT_EQ(snapshot.batteryPercent, std::nullopt);
    EXPECT_EQ(snapshot.batteryCharging, std::nullopt);
    EXPECT_EQ(snapshot.batteryTimeRemainingMinutes, std::nullopt);
    // What comes from system calls is still there.
    EXPECT_FALSE(snapshot.hostname.empty());
    EXPECT_FALSE(snapshot.kernelVersion.empty());
    EXPECT_GE(snapshot.cpuCores, 1);
}

// A bad value costs its own field and those derived from it, not the whole snapshot. Among the
// cases, a total too large for 64 bits reads as zero, available memory above the total gives zero
// used instead of wrapping round, and an uptime of 3600.75 puts the boot 3601 seconds before the
// clock.
TEST_F(CollectorTest, GarbledAndTruncatedFilesLeaveTheirFieldsAtTheFallback)
{
    using Check = std::function<void(const SystemInfoSnapshot&)>;
    // `what` names the case in a failure message, `files` maps paths under the root to their
    // contents, and `check` looks at the fields that the case is about.
    const struct {
        const char* what;
        std::map<std::string, std::string> files;
        Check check;
    } cases[] = {
        {"a blank model", {{"sys/class/dmi/id/product_name", " \n\t"}},
         [](const auto& s) { EXPECT_EQ(s.model, "未知"); }},
        {"a model with blanks around it", {{"sys/class/dmi/id/product_name", "  Mac14,2 \n"}},
         [](const auto& s) { EXPECT_EQ(s.model, "Mac14,2"); }},
        {"an empty model name, then an ARM board's hardware line",
         {{"proc/cpuinfo", "model name\t:\nprocessor\t: 0\nHardware\t: BCM2835\nRevision\t: a02082\n"}},
         [](const auto& s) { EXPECT_EQ(s.chip, "BCM2835"); }},
        {"a cpuinfo without colons", {{"proc/cpuinfo", "garbage garbage\n\x01\x02\n"}},
         [](const auto& s) { EXPECT_EQ(s.chip, "未知"); }},
        {"a core list that does not parse", {{"sys/devices/cpu_core/cpus", "0-7\n"}, {"sys/devices/cpu_atom/cpus", "x\n"}},
         [](const auto& s) {
             // The performance list is good, yet both counts are dropped: the two are reported
             // together or not at all.
             EXPECT_EQ(s.performanceCores, std::nullopt);
             EXPECT_EQ(s.efficiencyCores, std::nullopt);
         }},
        {"a reversed core range", {{"sys/devices/cpu_core/cpus", "7-0\n"}, {"sys/devices/cpu_atom/cpus", "8\n"}},
         [](const auto& s) { EXPECT_EQ(s.performanceCores, std::nullopt); }},
        {"only one kind of core", {{"sys/devices/cpu_core/cpus", "0-7\n"}},
         [](const auto& s) { EXPECT_EQ(s.performanceCores, std::nullopt); }},
        {"a total that is no number", {{"proc/meminfo", "MemTotal:   lots kB\nMemAvailable:  12 kB\n"}},
         [](const auto& s) {
             // Available memory is still read on its own, but used memory needs both values, and a
             // total of zero must not be taken for a real one.
             EXPECT_EQ(s.physicalMemoryBytes, 0u);
             EXPECT_EQ(s.memoryAvailableBytes, 12 * kKiB);
             EXPECT_EQ(s.memoryUsedBytes, std::nullopt);
         }},
        {"a meminfo cut off after the total", {{"proc/meminfo", "MemTotal:       8000000 kB\nMemFr"}},
         [](const auto& s) {
             EXPECT_EQ(s.physicalMemoryBytes, 8'000'000 * kKiB);
             EXPECT_EQ(s.memoryUsedBytes, std::nullopt);
         }},
        {"a total that overflows in bytes", {{"proc/meminfo", "MemTotal: 99999999999999999999 kB\n"}},
         [](const auto& s) { EXPECT_EQ(s.physicalMemoryBytes, 0u); }},
        {"more available than installed", {{"proc/meminfo", "MemTotal: 100 kB\nMemAvailable: 200 kB\n"}},
         [](const auto& s) { EXPECT_EQ(s.memoryUsedBytes, 0u); }},
        {"quoted and escaped os-release values",
         {{"etc/os-release", "# comment\nNAME='Arch Linux'\nVERSION_ID=\"2024.01\"\nBUILD_ID=\"a\\\"b\"\nnonsense\n"}},
         [](const auto& s) {
             // Single and double quotes are stripped, and the escaped quote in the file's a\"b
             // comes out as a"b. The comment and the line without "=" are ignored.
             EXPECT_EQ(s.macOSName, "Arch Linux");
             EXPECT_EQ(s.macOSVersion, "2024.01");
             EXPECT_EQ(s.macOSBuild, "a\"b");
         }},
        {"an os-release with an empty name", {{"etc/os-release", "NAME=\"\"\n"}},
         [](const auto& s) { EXPECT_EQ(s.macOSName, "Linux"); }},
        {"an uptime that is no number, and no boot time",
         {{"proc/uptime", "abc 12\n"}, {"proc/stat", "btime soon\n"}},
         [](const auto& s) {
             // "soon" is no boot time either, so the date falls back to the clock less an uptime
             // of zero.
             EXPECT_EQ(s.uptimeSeconds, 0.0);
             EXPECT_EQ(s.bootDate, kNow);
         }},
        {"a negative uptime", {{"proc/uptime", "-5.0 1\n"}}, [](const auto& s) { EXPECT_EQ(s.uptimeSeconds, 0.0); }},
        {"no boot time: the clock less the uptime", {{"proc/uptime", "3600.75 1\n"}},
         [](const auto& s) { EXPECT_EQ(s.bootDate, kNow - std::chrono::seconds(3601)); }},
        {"a route table of only its header", {{"proc/net/route", kRouteHeader}},
         [](const auto& s) { EXPECT_EQ(s.networkInterface, std::nullopt); }},
        {"a truncated default route", {{"proc/net/route", std::string(kRouteHeader) + "tessra0\t00000000\t0102A8C0\t0003\n"}},
         [](const auto& s) { EXPECT_EQ(s.networkInterface, std::nullopt); }},
        {"a default route without a gateway",
         {{"proc/net/route", std::string(kRouteHeader) + "tessra0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"}},
         [](const auto& s) {
             // An all-zero gateway means that there is none. The route still names the interface.
             EXPECT_EQ(s.networkInterface, "tessra0");
             EXPECT_EQ(s.networkGateway, std::nullopt);
         }},
        {"a garbled metric",
         {{"proc/net/route", std::string(kRouteHeader) + "tessra0\t00000000\t0102A8C0\t0003\t0\t0\tx\t00000000\t0\t0\t0\n"}},
         [](const auto& s) { EXPECT_EQ(s.networkInterface, std::nullopt); }},
        {"a battery level that is no number, reported by charge and a negative current",
         {{"sys/class/power_supply/BAT0/type", "Battery\n"},
          {"sys/class/power_supply/BAT0/capacity", "eighty\n"},
          {"sys/class/power_supply/BAT0/status", "Discharging\n"},
          {"sys/class/power_supply/BAT0/energy_now", "100\n"},
          {"sys/class/power_supply/BAT0/power_now", "0\n"},
          {"sys/class/power_supply/BAT0/charge_now", "3000000\n"},
          {"sys/class/power_supply/BAT0/current_now", "-1500000\n"}},
         [](const auto& s) {
             // Level, status and time are read independently. The power of 0 cannot be divided by,
             // so charge and current take over; the current's sign is dropped, and 3000000 /
             // 1500000 gives 2 hours.
             EXPECT_EQ(s.batteryPercent, std::nullopt);
             EXPECT_EQ(s.batteryCharging, false);
             EXPECT_EQ(s.batteryTimeRemainingMinutes, 120);
         }},
        {"a discharging battery with nothing to divide by",
         {{"sys/class/power_supply/BAT0/type", "Battery\n"},
          {"sys/class/power_supply/BAT0/status", "Discharging\n"},
          {"sys/class/power_supply/BAT0/energy_now", "100\n"},
          {"sys/class/power_supply/BAT0/power_now", "0\n"}},
         [](const auto& s) {
             // There is no charge and current pair to turn to here, so the time stays unset while
             // the status is still reported.
             EXPECT_EQ(s.batteryCharging, false);
             EXPECT_EQ(s.batteryTimeRemainingMinutes, std::nullopt);
         }},
        {"a full battery gives no time left",
         {{"sys/class/power_supply/BAT0/type", "Battery\n"},
          {"sys/class/power_supply/BAT0/capacity", "100\n"},
          {"sys/class/power_supply/BAT0/status", "Full\n"},
          {"sys/class/power_supply/BAT0/energy_now", "100\n"},
          {"sys/class/power_supply/BAT0/power_now", "10\n"}},
         [](const auto& s) {
             // 100 / 10 would give 600 minutes, but a time is given only while the battery
             // discharges.
             EXPECT_EQ(s.batteryPercent, 100);
             EXPECT_EQ(s.batteryTimeRemainingMinutes, std::nullopt);
         }},
        {"only mains power", {{"sys/class/power_supply/AC/type", "Mains\n"}},
         [](const auto& s) { EXPECT_EQ(s.batteryCharging, std::nullopt); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new root for each case, since a file left from an earlier one, such as a battery's,
        // would leak into the next. The fixture's own root is not used here.
        const test::TemporaryDirectory caseRoot;
        for (const auto& [file, text] : c.files)
            test::writeFile(caseRoot / file, text);
        SystemInfoSources sources;
        sources.root = caseRoot.path();
        sources.clock = [] { return kNow; };
        c.check(SystemInfoCollector::collect(sources));
    }
}

// The route comes from the test's file but the address from the machine's real interface of that
// name, which is why this has to be one that exists everywhere. The gateway 0100007F read back to
// front is 7F 00 00 01.
TEST_F(CollectorTest, TheDefaultRoutesInterfaceGivesTheAddress)
{
    // The loopback interface is on every machine and always holds 127.0.0.1.
    write("proc/net/route", std::string(kRouteHeader) + "lo\t00000000\t0100007F\t0003\t0\t0\t0\t00000000\t0\t0\t0\n");
    const SystemInfoSnapshot snapshot = collect();
    EXPECT_EQ(snapshot.networkInterface, "lo");
    EXPECT_EQ(snapshot.networkGateway, "127.0.0.1");
    EXPECT_EQ(snapshot.primaryIPv4, "127.0.0.1");
}

/// Reports fixed screens, or fails, as the test sets it.
class FixedDisplaySource final : public DisplaySource {
public:
    explicit FixedDisplaySource(std::optional<Displays> displays, bool fails = false)
        : m_displays(displays), m_fails(fails)
    {
    }
    std::optional<Displays> displays() const override
    {
        // Comes first, so a source set to fail throws even when it was given valid displays.
        if (m_fails)
            throw std::runtime_error("no window system");
        return m_displays;
    }

private:
    std::optional<Displays> m_displays;
    bool m_fails;
};

TEST_F(CollectorTest, DisplayFactsComeFromTheDisplaySource)
{
    // The values are width and height in points, scale, refresh rate and number of displays.
    // Pixels are points times scale: 1512 * 2 = 3024 and 982 * 2 = 1964.
    const auto retina = collect(std::make_shared<FixedDisplaySource>(DisplaySource::Displays{1512, 982, 2.0, 120.0, 2}));
    EXPECT_EQ(retina.displayPointWidth, 1512);
    EXPECT_EQ(retina.displayPointHeight, 982);
    EXPECT_EQ(retina.displayPixelWidth, 3024);
    EXPECT_EQ(retina.displayPixelHeight, 1964);
    EXPECT_EQ(retina.displayRefreshRate, 120.0);
    EXPECT_EQ(retina.displayCount, 2);

    // Fractional scaling rounds the pixel size; an unknown rate is left out.
    const auto scaled = collect(std::make_shared<FixedDisplaySource>(DisplaySource::Displays{1366, 767, 1.25, 0.0, 1}));
    // 1366 * 1.25 = 1707.5 rounds up to 1708, and 767 * 1.25 = 958.75 to 959; cutting off the
    // fraction would give 1707 and 958.
    EXPECT_EQ(scaled.displayPixelWidth, 1708);
    EXPECT_EQ(scaled.displayPixelHeight, 959);
    EXPECT_EQ(scaled.displayRefreshRate, std::nullopt);

    // No answer, an answer with default values and an exception must all look the same. The
    // failing source carries valid sizes, so any display fact in its snapshot would mean that the
    // exception was passed over.
    for (const auto& source : {std::make_shared<FixedDisplaySource>(std::nullopt),
                               std::make_shared<FixedDisplaySource>(DisplaySource::Displays{}),
                               std::make_shared<FixedDisplaySource>(DisplaySource::Displays{1512, 982, 2.0, 60.0, 1}, true)}) {
        const auto none = collect(source);
        EXPECT_EQ(none.displayPointWidth, std::nullopt);
        EXPECT_EQ(none.displayPixelWidth, std::nullopt);
        EXPECT_EQ(none.displayRefreshRate, std::nullopt);
        EXPECT_EQ(none.displayCount, std::nullopt);
    }
}

TEST(SystemInfoCollector, TheInstalledDisplaySourceServesTheMachinesSnapshot)
{
    // Holds only if no earlier test in the same process has left a source installed.
    EXPECT_EQ(DisplaySource::installed(), nullptr);
    EXPECT_EQ(SystemInfoCollector::collect().displayPointWidth, std::nullopt);

    DisplaySource::install(std::make_shared<FixedDisplaySource>(DisplaySource::Displays{1920, 1080, 1.0, 60.0, 1}));
    const auto snapshot = SystemInfoCollector::collect();
    // Removed as soon as the snapshot is taken, because the installed source is shared by the
    // whole process and would add display facts to later default snapshots.
    DisplaySource::install(nullptr);
    EXPECT_EQ(snapshot.displayPointWidth, 1920);
    // At a scale of 1.0 the pixels equal the points, so there is no separate pixel text to show.
    EXPECT_EQ(snapshot.displayPixelsText(), std::nullopt);
    EXPECT_EQ(snapshot.displayRefreshText(), "60 Hz");
}

// Real values differ between machines, so these are bounds rather than exact results. The chip and
// system name would pass with their fallback words too, while memory and uptime need readable
// files, as their fallback is zero.
TEST(SystemInfoCollector, ThisMachineHasItsBasicFacts)
{
    const SystemInfoSnapshot snapshot = SystemInfoCollector::collect();
    EXPECT_FALSE(snapshot.hostname.empty());
    EXPECT_FALSE(snapshot.chip.empty());
    EXPECT_FALSE(snapshot.kernelVersion.empty());
    EXPECT_FALSE(snapshot.macOSName.empty());
    EXPECT_GE(snapshot.cpuCores, 1);
    EXPECT_GT(snapshot.physicalMemoryBytes, 0u);
    EXPECT_GT(snapshot.diskTotalBytes, 0);
    EXPECT_GE(snapshot.diskFreeBytes, 0);
    // Free and total space come from the same snapshot, so the first may not exceed the second.
    EXPECT_LE(snapshot.diskFreeBytes, snapshot.diskTotalBytes);
    EXPECT_GT(snapshot.uptimeSeconds, 0.0);
    EXPECT_LT(snapshot.bootDate, std::chrono::system_clock::now());
    EXPECT_EQ(snapshot.architecture, HostEnvironment::currentArchitecture());
}

} // namespace
} // namespace tessra
