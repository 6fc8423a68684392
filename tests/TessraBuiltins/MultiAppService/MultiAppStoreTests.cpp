/*
 * Runs MultiAppStore against real files in temporary folders and checks both what its load calls
 * return and what ends up on disk. Several tests plant a file by hand, valid or damaged, and then
 * go through the store, so the file format is pinned as well as the API. Two rules run through
 * them: a read copes with missing or undecodable files and changes nothing, while a write first
 * deals with an unreadable file and then replaces it. The later tests cover history limits, the
 * log, an unwritable directory and two processes sharing one folder.
 */
#include "TessraBuiltins/MultiApp/Service/MultiAppStore.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/TessraBuiltins/MultiAppRecords/RecordSamples.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <set>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

// Lists direct children only, hidden files included. directory_iterator throws on a missing
// folder, so a call also requires that the folder exists.
std::set<std::string> entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Records made here differ only in their id, so a test can rebuild an equal record from the same
// id instead of keeping the first one.
MultiAppInstance instanceWith(const Uuid& id)
{
    MultiAppInstance instance = RecordSamples<MultiAppInstance>::minimal();
    instance.id = id;
    return instance;
}

// The random id makes each task a new record for upsertTask, and the number in the message tells
// tasks apart when a comparison fails.
MultiAppTaskRecord taskWith(int number)
{
    MultiAppTaskRecord task = RecordSamples<MultiAppTaskRecord>::minimal();
    task.id = Uuid::random();
    task.message = std::to_string(number);
    return task;
}

TEST(MultiAppStore, EveryFileRoundTrips)
{
    TemporaryDirectory folder;
    MultiAppStore store(folder / "data");
    const MultiAppConfig config = RecordSamples<MultiAppConfig>::full();
    store.saveConfig(config);
    EXPECT_EQ(store.loadConfig(), config);

    const std::vector applications = {RecordSamples<MultiAppApplication>::full(), RecordSamples<MultiAppApplication>::minimal()};
    // Taken before the save because the saved list carries no time of its own: scannedAt has to
    // come from the store, and no earlier than this.
    const auto before = MultiAppDate::now();
    store.saveApplications(applications);
    const auto cached = store.loadApplications();
    EXPECT_EQ(cached.applications, applications);
    ASSERT_TRUE(cached.scannedAt);
    EXPECT_GE(*cached.scannedAt, before);

    const std::vector instances = {RecordSamples<MultiAppInstance>::full(), instanceWith(sampleUuid(2))};
    store.saveInstances(instances);
    EXPECT_EQ(store.loadInstances(), instances);
    EXPECT_EQ(store.instance(sampleUuid(2)), instances[1]);
    EXPECT_EQ(store.instance(Uuid::random()), std::nullopt);

    const auto task = RecordSamples<MultiAppTaskRecord>::full();
    store.upsertTask(task);
    EXPECT_EQ(store.loadTasks(), std::vector{task});
    const auto update = RecordSamples<MultiAppUpdateRecord>::full();
    store.appendUpdate(update);
    EXPECT_EQ(store.loadUpdates(), std::vector{update});
    const auto backup = RecordSamples<MultiAppBackupRecord>::full();
    store.appendBackup(backup);
    EXPECT_EQ(store.loadBackups(), std::vector{backup});

    // Reads the raw file, since a round trip through the store alone would also pass if writer and
    // reader agreed on wrong key names.
    const Json written = JSONCoding::parse(test::readFile(folder / "data/instances.json"));
    EXPECT_EQ(written.at("schemaVersion"), 1);
    EXPECT_EQ(written.at("instances").size(), 2u);
}

TEST(MultiAppStore, AFreshDirectoryReadsEmptyAndReadingCreatesNothing)
{
    TemporaryDirectory folder;
    const MultiAppStore store(folder / "data");
    EXPECT_EQ(store.loadConfig(), (MultiAppConfig{1, {}, MultiAppInstanceUpdatePolicy::confirmBeforeUpdate, 2, true}));
    EXPECT_TRUE(store.loadApplications().applications.empty());
    EXPECT_FALSE(store.loadApplications().scannedAt);
    EXPECT_TRUE(store.loadInstances().empty());
    EXPECT_TRUE(store.loadTasks().empty());
    EXPECT_TRUE(store.loadUpdates().empty());
    EXPECT_TRUE(store.loadBackups().empty());
    // The listing is empty after every load call, which also rules out the .store.lock that a
    // write leaves behind. The data folder itself has to exist by now, or entries would throw.
    EXPECT_TRUE(entries(folder / "data").empty());
    store.ensureDirectories();
    EXPECT_EQ(entries(folder / "data"), (std::set<std::string>{"Backups", "Instances", "Staging"}));
}

TEST(MultiAppStore, FilesThatDoNotDecodeReadAsEmptyAndReadingMovesNothing)
{
    // The inner braces make an array holding one record, which is why the edits below go through
    // index 0.
    Json instances = {{"schemaVersion", 1}, {"instances", {RecordSamples<MultiAppInstance>::full()}}};
    // Edits a copy, so every case differs from the valid text in one respect and the cases can't
    // affect each other.
    const auto withEngine = [&](const char* engine) {
        Json copy = instances;
        copy["instances"][0]["engine"] = engine;
        return copy.dump();
    };
    const auto withCreated = [&](const char* date) {
        Json copy = instances;
        copy["instances"][0]["createdAt"] = date;
        return copy.dump();
    };
    // The field records is the number of instances expected back. One bad field costs the whole
    // file, giving 0, but schema version 7 still gives 1: the version has to be present and a
    // number, while another value is accepted.
    const struct {
        const char* name;
        std::string text;
        std::size_t records;
    } cases[] = {
        {"valid", instances.dump(), 1},
        {"schema version 7", [&] { Json c = instances; c["schemaVersion"] = 7; return c.dump(); }(), 1},
        {"unknown engine", withEngine("teleport"), 0},
        {"fractional date", withCreated("2026-03-05T08:00:00.5Z"), 0},
        {"lower-case z", withCreated("2026-03-05T08:00:00z"), 0},
        {"no schema version", [&] { Json c = instances; c.erase("schemaVersion"); return c.dump(); }(), 0},
        {"schema version text", [&] { Json c = instances; c["schemaVersion"] = "1"; return c.dump(); }(), 0},
        {"no records", Json{{"schemaVersion", 1}}.dump(), 0},
        {"not JSON", "{\"schemaVersion\": 1, ", 0},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        TemporaryDirectory folder;
        const MultiAppStore store(folder.path());
        writeFile(folder / "instances.json", c.text);
        EXPECT_EQ(store.loadInstances().size(), c.records) << c.name;
        // Looking up by id has to agree with the list: the record is found exactly when the file
        // decoded.
        EXPECT_EQ(store.instance(RecordSamples<MultiAppInstance>::full().id).has_value(), c.records == 1) << c.name;
        // Still a single name, so reading neither renames the damaged file nor creates a lock
        // file.
        EXPECT_EQ(entries(folder.path()), std::set<std::string>{"instances.json"}) << c.name;
    }

    TemporaryDirectory folder;
    const MultiAppStore store(folder.path());
    // This file has no scan time. Its applications still load and scannedAt stays unset, so the
    // missing time doesn't count as damage.
    Json applications = {{"schemaVersion", 1}, {"applications", {RecordSamples<MultiAppApplication>::full()}}};
    writeFile(folder / "applications.json", applications.dump());
    EXPECT_EQ(store.loadApplications().applications.size(), 1u);
    EXPECT_FALSE(store.loadApplications().scannedAt);
    Json config = RecordSamples<MultiAppConfig>::full();
    config.erase("keepVersions");
    writeFile(folder / "config.json", config.dump());
    EXPECT_EQ(store.loadConfig().keepVersions, 2);
}

TEST(MultiAppStore, ADamagedFileIsRenamedAsideBeforeTheNextWriteReplacesIt)
{
    TemporaryDirectory folder;
    MultiAppStore store(folder.path());
    // Names of every second around now are taken, so the aside copy needs a number.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    // Covers 32 seconds, from one before now to 30 after, so whichever second the store puts in
    // the name is already taken, provided the write happens within that span.
    for (auto second = now - 1; second <= now + 30; ++second)
        writeFile(folder / ("instances.corrupt-" + std::to_string(second) + ".json"), "taken");
    writeFile(folder / "instances.json", "damaged instances");
    writeFile(folder / "config.json", "damaged config");

    // The first write meets the damaged file: it has to move the old bytes aside and then save a
    // list holding just this record.
    store.upsertInstance(instanceWith(sampleUuid(1)));
    store.updateConfig([](MultiAppConfig& config) { config.keepVersions = 4; });

    EXPECT_EQ(store.loadInstances(), std::vector{instanceWith(sampleUuid(1))});
    EXPECT_EQ(store.loadConfig().keepVersions, 4);
    EXPECT_EQ(store.loadConfig().autoBackupBeforeUpdate, true) << "the change starts from the defaults";
    // Gathers the copies the store made. The planted files share the name pattern, so their
    // content "taken" is what separates them.
    std::map<std::string, std::string> aside;
    for (const auto& name : entries(folder.path())) {
        if (name.find(".corrupt-") != std::string::npos && readFile(folder / name) != "taken")
            aside[name] = readFile(folder / name);
    }
    ASSERT_EQ(aside.size(), 2u);
    // The plain name is occupied for instances, so the copy gets the suffix -2. No config names
    // were planted, so that copy keeps the name without a number.
    const std::regex instancesName(R"(instances\.corrupt-[0-9]+-2\.json)");
    const std::regex configName(R"(config\.corrupt-[0-9]+\.json)");
    for (const auto& [name, text] : aside) {
        if (text == "damaged instances")
            EXPECT_TRUE(std::regex_match(name, instancesName)) << name;
        else
            EXPECT_TRUE(std::regex_match(name, configName) && text == "damaged config") << name;
    }
}

TEST(MultiAppStore, AnInstanceChangeSetsAnUnreadableFileAsideOrLeavesItAsAsked)
{
    using Unreadable = MultiAppStore::UnreadableFile;
    for (const Unreadable unreadable : {Unreadable::setAside, Unreadable::leave}) {
        TemporaryDirectory folder;
        MultiAppStore store(folder.path());
        writeFile(folder / "instances.json", "damaged instances");
        // Tells whether the callback ran. With leave it must not run at all, because there are no
        // decoded records to hand it, and updateInstances returns false.
        bool edited = false;
        const bool changed = store.updateInstances(
            [&](std::vector<MultiAppInstance>& records) {
                edited = true;
                records.push_back(instanceWith(sampleUuid(1)));
            },
            unreadable);

        const bool setAside = unreadable == Unreadable::setAside;
        EXPECT_EQ(changed, setAside);
        EXPECT_EQ(edited, setAside);
        EXPECT_EQ(readFile(folder / "instances.json") == "damaged instances", !setAside);
        // The lock file appears in both modes, so even a refused change creates it: 3 names with
        // the aside copy, 2 without.
        EXPECT_EQ(entries(folder.path()).size(), setAside ? 3u : 2u) << "instances.json, .store.lock and the aside copy";
    }
}

TEST(MultiAppStore, AnInstanceChangeOfAMissingFileWritesIt)
{
    TemporaryDirectory folder;
    MultiAppStore store(folder.path());
    const auto add = [](std::vector<MultiAppInstance>& records) { records.push_back(instanceWith(sampleUuid(2))); };
    // A missing file isn't an unreadable one: even with leave, the callback gets an empty list and
    // the result is written.
    EXPECT_TRUE(store.updateInstances(add, MultiAppStore::UnreadableFile::leave));
    EXPECT_EQ(store.loadInstances(), std::vector{instanceWith(sampleUuid(2))});
}

TEST(MultiAppStore, HistoriesKeepTheirNewestRecordsInPlace)
{
    TemporaryDirectory folder;
    MultiAppStore store(folder.path());
    std::vector<MultiAppTaskRecord> tasks;
    for (int number = 0; number < 201; ++number)
        tasks.push_back(taskWith(number));
    // Writes the first 200 tasks straight to disk, which fills the history to its limit. The last
    // task, index 200, is held back for the overflow step.
    Json file = {{"schemaVersion", 1}, {"records", std::vector(tasks.begin(), tasks.begin() + 200)}};
    writeFile(folder / "tasks.json", file.dump());

    // Same id with a new status: the upsert replaces the record at index 4 rather than moving it
    // to the end, and the count stays at 200.
    MultiAppTaskRecord fifth = tasks[4];
    fifth.status = MultiAppTaskStatus::failed;
    store.upsertTask(fifth);
    ASSERT_EQ(store.loadTasks().size(), 200u);
    EXPECT_EQ(store.loadTasks()[4], fifth);
    // A new id makes 201 records, so the oldest, tasks[0], is dropped and tasks[1] becomes the
    // front.
    store.upsertTask(tasks[200]);
    const auto kept = store.loadTasks();
    ASSERT_EQ(kept.size(), 200u);
    EXPECT_EQ(kept.front(), tasks[1]);
    EXPECT_EQ(kept.back(), tasks[200]);

    MultiAppUpdateRecord update = RecordSamples<MultiAppUpdateRecord>::minimal();
    std::vector<MultiAppUpdateRecord> updates;
    for (int number = 0; number < 500; ++number) {
        update.id = Uuid::random();
        updates.push_back(update);
    }
    writeFile(folder / "updates.json", Json{{"schemaVersion", 1}, {"records", updates}}.dump());
    // appendUpdate doesn't look for an existing id. The 500 records become 501 and the first is
    // dropped, so the former last record moves from index 499 to 498 and its duplicate takes 499.
    store.appendUpdate(updates.back());
    const auto history = store.loadUpdates();
    ASSERT_EQ(history.size(), 500u);
    EXPECT_EQ(history.front(), updates[1]);
    EXPECT_EQ(history[498], updates.back());
    EXPECT_EQ(history[499], updates.back()) << "the same id is appended again";
}

TEST(MultiAppStore, RemovingFromAMissingFileWritesAnEmptyOne)
{
    TemporaryDirectory folder;
    MultiAppStore store(folder.path());
    // Nothing matches and no file exists, yet the removal still writes a valid file with an empty
    // array.
    store.removeInstance(Uuid::random());
    EXPECT_EQ(JSONCoding::parse(readFile(folder / "instances.json")), (Json{{"instances", Json::array()}, {"schemaVersion", 1}}));
    store.saveInstances({instanceWith(sampleUuid(1)), instanceWith(sampleUuid(2))});
    store.removeInstance(sampleUuid(1));
    EXPECT_EQ(store.loadInstances(), std::vector{instanceWith(sampleUuid(2))});
}

TEST(MultiAppStore, TheLogGrowsByOneLinePerMessage)
{
    TemporaryDirectory folder;
    // The folder "fresh" doesn't exist yet, so logging has to work without an earlier save or
    // ensureDirectories call.
    MultiAppStore store(folder / "fresh");
    store.appendLog("启动实例 A");
    // The byte 0xFF can't occur in UTF-8, and the log has to hold the replacement character EF BF
    // BD in its place. The space after the escape is needed: a hex escape swallows every hex digit
    // that follows, and the b of "byte" is one.
    store.appendLog(std::string("bad \xff byte"));
    const std::string log = readFile(folder / "fresh/operations.log");
    const std::regex lines(R"(\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ\] 启动实例 A\n\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ\] bad \xEF\xBF\xBD byte\n)");
    // regex_match covers the whole text, so the log must be exactly these two lines, each ended by
    // a newline.
    EXPECT_TRUE(std::regex_match(log, lines)) << log;
}

TEST(MultiAppStore, ADirectoryThatCannotBeWrittenThrowsOnSavesButNotOnTheLog)
{
    TemporaryDirectory folder;
    // A regular file in the middle of the path makes creating the directory fail whatever the
    // user's rights, whereas permission bits wouldn't stop root.
    writeFile(folder / "file", "a file where the data directory's parent should be");
    MultiAppStore store(folder / "file/data");
    EXPECT_THROW(store.saveInstances({instanceWith(sampleUuid(1))}), fs::filesystem_error);
    EXPECT_THROW(store.upsertTask(taskWith(1)), fs::filesystem_error);
    EXPECT_THROW(store.ensureDirectories(), fs::filesystem_error);
    // Has to return normally: an exception here would fail the test. The message is lost instead.
    store.appendLog("dropped");
    EXPECT_EQ(readFile(folder / "file"), "a file where the data directory's parent should be");
}

TEST(MultiAppStore, TwoProcessesChangingOneDirectoryLoseNoRecordAndNoLine)
{
    TemporaryDirectory folder;
    constexpr int kChanges = 100;
    // The store is built inside the lambda, so each process opens its own after the fork and none
    // is inherited from the parent.
    const auto work = [&](const std::string& who) {
        MultiAppStore store(folder.path());
        for (int number = 0; number < kChanges; ++number) {
            // Each upsert rewrites a list that the other process is changing too. If the read and
            // the write weren't one exclusive step, one side would overwrite the other's record.
            store.upsertInstance(instanceWith(Uuid::random()));
            store.appendLog(who + " " + std::to_string(number));
        }
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child ends through _exit on both paths, so it never returns into the test runner or
        // runs the destructor of folder while the parent still works there. Its exit status is how
        // a failure reaches the parent.
        try {
            work("child");
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    work("parent");
    int status = 0;
    // Waiting comes before any check below, because until the child has ended the files may still
    // be growing.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const MultiAppStore store(folder.path());
    std::set<std::string> ids;
    for (const auto& instance : store.loadInstances())
        ids.insert(instance.id.text());
    // Distinct ids are counted: 100 from each process, 200 in all. A lost update lowers the
    // number, and so would both processes drawing the same random ids.
    EXPECT_EQ(ids.size(), 2u * kChanges);
    const std::string log = readFile(folder / "operations.log");
    EXPECT_EQ(std::ranges::count(log, '\n'), 2 * kChanges);
    EXPECT_TRUE(fs::is_regular_file(folder / ".store.lock"));
}

} // namespace
} // namespace tessra::test
