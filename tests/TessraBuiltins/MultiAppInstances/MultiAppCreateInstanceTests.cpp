/*
 * Runs createInstance against a real service in temporary user folders and compares the returned
 * record with what reaches the disk: the instance folder, identity.json, the record files and the
 * lock file. CreationFixture supplies the source application and the service; a test makes a plan
 * first and hands it to createInstance. The service takes its functions when it is built, so tests
 * of failures and of the lock replace the apply function before they build the fixture. The others
 * use the standard functions, so a clone there is really signed. Each test builds its own
 * fixtures, so no records pass from one to another.
 */
#include "Platform/ToolRunner.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceLock.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/TessraBuiltins/MultiAppIdentity/IdentityFixtures.h"
#include "tests/TessraBuiltins/MultiAppInstances/InstanceFixtures.h"

#include <gtest/gtest.h>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

// The text for an absent file differs from that for an empty one, so comparing results from before
// and after also notices a file that was newly created with nothing in it.
std::string fileOrNothing(const fs::path& file)
{
    std::error_code error;
    return fs::exists(file, error) ? readFile(file) : std::string("<none>");
}

/// A service on a home of the test's own, with a source application Foo.app of
/// com.example.foo, version 4.2 build 1180, in ~/Applications.
struct CreationFixture {
    // Declared first because the paths of bundle and service are built from it. Members are
    // destroyed in reverse order, so the folders also outlive the service.
    ScopedUserFolders home;
    fs::path bundle = makeStartableApplication(home.home / "Applications", "Foo.app",
                                               {{"CFBundleIdentifier", "com.example.foo"}, {"CFBundleName", "Foo"},
                                                {"CFBundleShortVersionString", "4.2"}, {"CFBundleVersion", "1180"}},
                                               home.folder / "started");
    MultiAppService service;

    explicit CreationFixture(MultiAppService::Functions functions = MultiAppService::Functions::standard())
        : service(home.folder / "data", std::move(functions), ToolPaths())
    {
    }

    MultiAppCreatePlan plan(MultiAppEngine engine, std::optional<fs::path> destination = std::nullopt)
    {
        // Each call draws a new random id, so two plans from one fixture describe two instances
        // even though both are named Foo 2. To address the same instance twice, a test has to
        // reuse the plan.
        return service.createPlan(bundle.string(), "Foo 2", engine, destination, Uuid::random());
    }

    /// instances.json, operations.log and tasks.json as they are.
    [[nodiscard]] std::vector<std::string> recordFiles() const
    {
        const fs::path data = service.storageDirectory();
        return {fileOrNothing(data / "instances.json"), fileOrNothing(data / "operations.log"),
                fileOrNothing(data / "tasks.json")};
    }
};

// Stands in for the result of signing; the other fields keep their defaults. The stubs leave the
// copy's Info.plist at com.example.foo, so a summary with that identifier is accepted and one with
// com.example.other stops the creation.
MultiAppSigningSummary summaryFor(const std::string& identifier)
{
    MultiAppSigningSummary summary;
    summary.instanceBundleIdentifier = identifier;
    return summary;
}

std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no fixed order, so only the sorted names can be
    // compared with a list. Hidden files are listed too, so a stray one fails the comparison.
    std::ranges::sort(names);
    return names;
}

// Needs a log whose last line ends in a newline. For "a\nbcd\n" end is 5 and the search back from
// 4 finds start 1, so three characters from index 2 are returned: "bcd". With a single line there
// is no earlier newline and the text starts at 0.
std::string lastLogLine(const MultiAppService& service)
{
    const std::string log = readFile(service.storageDirectory() / "operations.log");
    const auto end = log.rfind('\n');
    const auto start = log.rfind('\n', end - 1);
    return log.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

TEST(MultiAppCreateInstance, AnIsolatedInstanceIsAFolderAndARecord)
{
    CreationFixture fixture;
    const auto plan = fixture.plan(MultiAppEngine::isolated);
    const auto instance = fixture.service.createInstance(plan, std::nullopt);
    const fs::path directory = plan.instanceDirectory.path;

    EXPECT_EQ(entries(directory), (std::vector<std::string>{"Backup", "Config", "Data", "Metadata", "Versions"}));
    EXPECT_TRUE(fs::is_empty(directory / "Versions"));
    EXPECT_EQ(instance.engine, MultiAppEngine::isolated);
    // The record holds the source path with symbolic links resolved. On macOS the temporary folder
    // is commonly reached through one, so the plain bundle path could differ.
    EXPECT_EQ(instance.applicationPath.path, fs::canonical(fixture.bundle));
    EXPECT_EQ(instance.instanceBundleIdentifier, "com.example.foo");
    EXPECT_EQ(instance.configurationPath, (FileUrl{directory / "Config", true}));
    EXPECT_EQ(instance.isolationLevel, 1);
    EXPECT_EQ(instance.updatePolicy, MultiAppInstanceUpdatePolicy::confirmBeforeUpdate);
    EXPECT_EQ(instance.updateState, MultiAppInstanceUpdateState::upToDate);
    EXPECT_EQ(instance.adapterID, "generic");
    EXPECT_TRUE(instance.launchArguments.empty());
    EXPECT_TRUE(instance.sourceExecutableSHA256);
    EXPECT_EQ(instance.notes, plan.warnings);
    EXPECT_EQ(fixture.service.instance(instance.id), instance);

    const Json identity = JSONCoding::parse(readFile(directory / "Metadata/identity.json"));
    EXPECT_EQ(identity, Json(instance));
    // Optional values that are not set are left out of the JSON altogether, not written as null.
    EXPECT_FALSE(identity.contains("signing"));
    EXPECT_FALSE(identity.contains("customIconPath"));
    // The first 23 bytes of the line are kept out of the comparison, so a change to the length of
    // what precedes the message breaks this check and the one for clones.
    EXPECT_EQ(lastLogLine(fixture.service).substr(23), "创建实例 Foo 2（isolated，com.example.foo）");
    const auto tasks = fixture.service.store().loadTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].type, "create");
    EXPECT_EQ(tasks[0].target, instance.id.text());
    EXPECT_EQ(tasks[0].status, MultiAppTaskStatus::completed);
    EXPECT_EQ(tasks[0].message, "已创建 Foo 2");
}

TEST(MultiAppCreateInstance, ACloneIsAReSignedCopyBehindCurrent)
{
    CreationFixture fixture;
    const auto plan = fixture.plan(MultiAppEngine::clone);
    const auto instance = fixture.service.createInstance(plan, std::nullopt);
    const fs::path directory = plan.instanceDirectory.path;
    // The version folder is named after version and build joined by a hyphen: 4.2 and 1180 give
    // 4.2-1180.
    const fs::path copy = directory / "Versions/4.2-1180/Foo.app";

    EXPECT_EQ(entries(directory), (std::vector<std::string>{"Backup", "Config", "Current", "Data", "Metadata", "Versions"}));
    // read_symlink returns the stored target without resolving it, so this also requires the link
    // to hold the full path and not a relative one.
    EXPECT_EQ(fs::read_symlink(directory / "Current"), directory / "Versions/4.2-1180");
    // The recorded path goes through Current and not through the version folder, so it stays the
    // same when the link is pointed at another version.
    EXPECT_EQ(instance.applicationPath, (FileUrl{directory / "Current/Foo.app", true}));
    // The main program is a shell script, so signing embeds nothing in it, as it would in a Mach-O
    // file, and the bytes can be compared directly.
    EXPECT_EQ(readFile(copy / "Contents/MacOS/run"), readFile(fixture.bundle / "Contents/MacOS/run"));
    const auto info = MultiAppService::readInfoPlist(copy);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->at("CFBundleIdentifier"), plan.instanceBundleIdentifier);
    EXPECT_TRUE(plan.instanceBundleIdentifier.starts_with("com.example.foo.tessra."));
    EXPECT_EQ(MultiAppService::readInfoPlist(fixture.bundle)->at("CFBundleIdentifier"), "com.example.foo");

    // Asks codesign itself, so the verified flag in the record below is not the only evidence of a
    // valid signature.
    const auto verified = ToolRunner().run("/usr/bin/codesign", {"--verify", "--deep", "--strict", copy.string()});
    EXPECT_EQ(verified.status, 0) << verified.standardError;
    ASSERT_TRUE(instance.signing);
    EXPECT_TRUE(instance.signing->verified);
    EXPECT_EQ(instance.signing->instanceBundleIdentifier, plan.instanceBundleIdentifier);
    EXPECT_EQ(instance.instanceBundleIdentifier, plan.instanceBundleIdentifier);
    EXPECT_EQ(instance.isolationLevel, 2);

    const Json identity = JSONCoding::parse(readFile(directory / "Metadata/identity.json"));
    EXPECT_EQ(identity, Json(instance));
    EXPECT_EQ(identity.at("signing").at("instanceBundleIdentifier"), plan.instanceBundleIdentifier);
    EXPECT_EQ(lastLogLine(fixture.service).substr(23),
              "创建实例 Foo 2（clone，com.example.foo，实例 Bundle ID " + plan.instanceBundleIdentifier + "）");

    // The same plan again is refused and leaves the first instance as it was.
    const auto before = snapshot(directory);
    try {
        (void)fixture.service.createInstance(plan, std::nullopt);
        ADD_FAILURE() << "created twice";
    } catch (const MultiAppError& error) {
        EXPECT_EQ(error, MultiAppError::operationFailed("实例 " + plan.instanceID.text() + " 已存在。"));
    }
    // A refusal that cleaned up the plan's folder, as a failed first creation does, would delete
    // an instance that is in use.
    EXPECT_EQ(snapshot(directory), before);
    EXPECT_EQ(fixture.service.instances().size(), 1u);
}

TEST(MultiAppCreateInstance, AFailedCreationLeavesNothingBehind)
{
    // An error that is no MultiAppError becomes operationFailed with its text, which
    // names the copy: only its case is compared.
    const struct {
        const char* name;
        // Receives only the copy, which is all the cases need; the lambda assigned to
        // stubbed.apply takes the full argument list and drops the rest.
        std::function<MultiAppSigningSummary(const FileUrl&)> apply;
        MultiAppError error;
        bool sameMessage = true;
    } cases[] = {
        {"signing fails", [](const FileUrl&) -> MultiAppSigningSummary { throw MultiAppError::signingFailed("codesign 无法运行。"); },
         MultiAppError::signingFailed("codesign 无法运行。")},
        {"identifier kept", [](const FileUrl&) { return summaryFor("com.example.other"); },
         MultiAppError::operationFailed("副本 Bundle ID 与实例身份不一致，已停止创建。")},
        {"no executable", [](const FileUrl& copy) {
             // The returned identifier matches the copy, so the removed program is the one reason
             // left to refuse it.
             fs::remove(copy.path / "Contents/MacOS/run");
             return summaryFor("com.example.foo");
         },
         MultiAppError::operationFailed("副本缺少主程序，已停止创建。")},
        {"other error", [](const FileUrl& copy) -> MultiAppSigningSummary {
             throw fs::filesystem_error("cannot write", copy.path, std::make_error_code(std::errc::io_error));
         },
         MultiAppError::operationFailed(""), false},
    };
    for (const auto& c : cases) {
        auto stubbed = MultiAppService::Functions::standard();
        stubbed.apply = [&c](const FileUrl& copy, std::string_view, const Uuid&, std::string_view, std::optional<std::string>,
                             std::optional<MultiAppSigningPlan>, std::optional<FileUrl>) { return c.apply(copy); };
        CreationFixture fixture(stubbed);
        const auto plan = fixture.plan(MultiAppEngine::clone);
        // Taken after planning, so that anything planning writes is not counted against the
        // creation.
        const auto filesBefore = fixture.recordFiles();
        writeFile(fixture.home.folder / "logo.icns", "icon");
        try {
            (void)fixture.service.createInstance(plan, fixture.home.folder / "logo.icns");
            ADD_FAILURE() << c.name << ": created";
        } catch (const MultiAppError& error) {
            if (c.sameMessage)
                EXPECT_EQ(error, c.error) << c.name << ": " << error.what();
            else
                EXPECT_EQ(error.errorCase(), c.error.errorCase()) << c.name << ": " << error.what();
        }
        EXPECT_FALSE(fs::exists(plan.instanceDirectory.path)) << c.name;
        EXPECT_EQ(fixture.recordFiles(), filesBefore) << c.name;
    }
}

TEST(MultiAppCreateInstance, HoldsTheInstanceLockForItsWholeRun)
{
    for (const bool fails : {false, true}) {
        // The stub has to exist before the fixture, but the folder and the id are known only after
        // planning. It therefore captures these two by reference, and they must be filled before
        // createInstance runs, because the stub dereferences them.
        std::optional<fs::path> data;
        std::optional<Uuid> id;
        bool heldWhileSigning = false;
        auto stubbed = MultiAppService::Functions::standard();
        stubbed.apply = [&](const FileUrl&, std::string_view, const Uuid&, std::string_view, std::optional<std::string>,
                            std::optional<MultiAppSigningPlan>, std::optional<FileUrl>) {
            // This runs in the middle of the creation, in the process that already holds the lock,
            // so the lock must refuse a second holder within one process as well.
            heldWhileSigning = !MultiAppInstanceLock::tryLock(*data, *id);
            if (fails)
                throw MultiAppError::signingFailed("codesign 无法运行。");
            return summaryFor("com.example.foo");
        };
        CreationFixture fixture(stubbed);
        const auto plan = fixture.plan(MultiAppEngine::clone);
        data = fixture.service.storageDirectory();
        id = plan.instanceID;
        try {
            (void)fixture.service.createInstance(plan, std::nullopt);
        } catch (const MultiAppError&) {
            EXPECT_TRUE(fails);
        }
        EXPECT_TRUE(heldWhileSigning) << fails;
        // A failed creation leaves no lock file for an instance that never was.
        EXPECT_EQ(fs::exists(MultiAppInstanceLock::lockFile(*data, *id)), !fails);
        // Comes after the check of the lock file, because this attempt may itself create that
        // file.
        EXPECT_TRUE(MultiAppInstanceLock::tryLock(*data, *id)) << fails;
    }
}

TEST(MultiAppCreateInstance, AFailureInAFolderThatWasThereRemovesOnlyWhatCreationMade)
{
    auto functions = MultiAppService::Functions::standard();
    functions.apply = [](const FileUrl&, std::string_view, const Uuid&, std::string_view, std::optional<std::string>,
                         std::optional<MultiAppSigningPlan>, std::optional<FileUrl>) -> MultiAppSigningSummary {
        throw MultiAppError::signingFailed("no");
    };
    CreationFixture fixture(functions);
    const auto plan = fixture.plan(MultiAppEngine::clone);
    const fs::path directory = plan.instanceDirectory.path;
    // These files lie in the instance folder itself and in Config and Versions, two folders that
    // creation also uses. Clean-up by folder name would take Versions/old/keep.txt along with the
    // new version, so it has to go by what this run added.
    writeFile(directory / "notes.txt", "mine");
    writeFile(directory / "Config/settings.json", "{}");
    writeFile(directory / "Versions/old/keep.txt", "old");
    const auto before = snapshot(directory);

    EXPECT_THROW((void)fixture.service.createInstance(plan, std::nullopt), MultiAppError);
    EXPECT_EQ(snapshot(directory), before);
}

TEST(MultiAppCreateInstance, TheIconIsConvertedCopiedOrLeftOut)
{
    CreationFixture fixture;
    // The upper-case extensions show that the file type is recognised regardless of case. The
    // contents of app.ICNS are not a real icon and are still accepted, while text.png fails
    // conversion, which costs the instance its icon but does not stop the creation.
    writeFile(fixture.home.folder / "logo.PNG", pngPicture());
    writeFile(fixture.home.folder / "app.ICNS", "icns bytes");
    writeFile(fixture.home.folder / "text.png", "not a picture");
    const struct {
        const char* name;
        std::optional<fs::path> source;
        bool installed;
    } cases[] = {
        {"png", fixture.home.folder / "logo.PNG", true},
        {"icns", fixture.home.folder / "app.ICNS", true},
        {"not a picture", fixture.home.folder / "text.png", false},
        {"missing", fixture.home.folder / "missing.png", false},
        {"none", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto instance = fixture.service.createInstance(fixture.plan(MultiAppEngine::isolated), c.source);
        const fs::path icon = instance.instanceDirectory.path / "Metadata/InstanceIcon.icns";
        EXPECT_EQ(instance.customIconPath.has_value(), c.installed) << c.name;
        EXPECT_EQ(fs::exists(icon), c.installed) << c.name;
        if (!c.installed)
            continue;
        EXPECT_EQ(instance.customIconPath, (FileUrl{icon, false})) << c.name;
        EXPECT_EQ(JSONCoding::parse(readFile(instance.instanceDirectory.path / "Metadata/identity.json")).at("customIconPath"),
                  Json(*instance.customIconPath));
    }
    // The right file name would not show that the PNG was converted; an ICNS file begins with
    // these four letters. The check relies on the first listed instance being one with an icon,
    // and app.ICNS begins with the same letters, so only the png case proves a conversion.
    EXPECT_EQ(readFile(fixture.service.instances()[0].instanceDirectory.path / "Metadata/InstanceIcon.icns").substr(0, 4), "icns");
}

TEST(MultiAppCreateInstance, ATargetIsPlannedAndCreatedInOneCall)
{
    CreationFixture fixture;
    // The empty name asks for the default, which is the application's name followed by a fixed
    // suffix.
    const auto instance = fixture.service.createInstance(fixture.bundle.string(), "", MultiAppEngine::isolated, std::nullopt, std::nullopt);
    EXPECT_EQ(instance.name, "Foo 实例");
    EXPECT_EQ(fixture.service.instances(), std::vector<MultiAppInstance>{instance});
    EXPECT_THROW((void)fixture.service.createInstance("nothing like it", "", std::nullopt, std::nullopt, std::nullopt),
                 MultiAppError);
}

} // namespace
} // namespace tessra::test
