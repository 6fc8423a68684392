/*
 * Builds small application bundles on disk and wires a real MultiAppService and its store to fake
 * scanning and signing. A test usually calls setSource and addClone, adjusts the StandIns, then
 * calls the service and reads the result with stored, infoText or logText. The StandIns object is
 * shared between the fixture and the callbacks given to the service, so a change made after
 * construction applies from the next call.
 */
#pragma once

// A data directory with one clone made by hand (its version folder, `Current` and
// identity file), a source application beside it, and a service whose scanner and
// identity engine are stand-ins the test steers.

#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/TessraBuiltins/MultiAppService/ServiceFixtures.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tessra::test {

// The values are placed in the XML as they are, so they must not contain markup characters such as
// & or <. The executable name "run" has to match the script that makeBundle writes.
inline void writeInfo(const std::filesystem::path& bundle, const std::string& identifier, const std::string& version,
                      const std::string& build)
{
    writeFile(bundle / "Contents/Info.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
              "<key>CFBundleIdentifier</key><string>" + identifier + "</string>"
              "<key>CFBundleShortVersionString</key><string>" + version + "</string>"
              "<key>CFBundleVersion</key><string>" + build + "</string>"
              "<key>CFBundleExecutable</key><string>run</string></dict></plist>\n");
}

inline std::filesystem::path makeBundle(const std::filesystem::path& bundle, const std::string& identifier,
                                        const std::string& version, const std::string& build)
{
    writeInfo(bundle, identifier, version, build);
    writeFile(bundle / "Contents/MacOS/run", "#!/bin/sh\nexit 0\n");
    // Sets the mode to exactly 0755, so the script named by CFBundleExecutable can be executed.
    std::filesystem::permissions(bundle / "Contents/MacOS/run", std::filesystem::perms(0755));
    return bundle;
}

// Gives an empty string both when the plist cannot be read and when the key is absent.
inline std::string infoText(const std::filesystem::path& bundle, const char* key)
{
    const auto info = MultiAppService::readInfoPlist(bundle);
    return info && info->contains(key) ? info->at(key).get<std::string>() : std::string();
}

/// What the stand-ins read and do; the test changes it between calls.
struct StandIns {
    /// Source path → the application the scanner reads there; nothing when absent.
    std::map<std::string, MultiAppApplication> applications;
    /// Called inside each inspection, before it answers.
    std::function<void()> duringInspect;
    /// Re-signing throws this when set.
    std::optional<MultiAppError> signingError;
    /// Called inside re-signing, before it answers.
    std::function<void()> duringSigning;
    int inspections = 0;
};

class UpdateFixture {
public:
    static constexpr const char* kOriginal = "com.example.foo";

    // The callbacks take their own share of m_standIns, which must therefore exist before
    // m_service is built.
    UpdateFixture()
        : m_standIns(std::make_shared<StandIns>())
        , m_service(m_folder / "data", functions(m_standIns), ToolPaths())
    {
    }

    [[nodiscard]] const std::filesystem::path& folder() const { return m_folder.path(); }
    [[nodiscard]] MultiAppService& service() { return m_service; }
    [[nodiscard]] StandIns& standIns() { return *m_standIns; }
    [[nodiscard]] std::filesystem::path data() const { return m_folder / "data"; }
    [[nodiscard]] std::filesystem::path sourcePath() const { return m_folder / "src/Foo.app"; }

    /// The source bundle on disk and the record the scanner gives for it.
    MultiAppApplication& setSource(const std::string& version, const std::string& build,
                                   const std::string& identifier = kOriginal)
    {
        makeBundle(sourcePath(), identifier, version, build);
        MultiAppApplication application = RecordSamples<MultiAppApplication>::minimal();
        application.name = "Foo";
        // The record keeps kOriginal whatever `identifier` says. Passing another one makes the
        // bundle on disk disagree with the scanner's record.
        application.bundleIdentifier = kOriginal;
        application.version = version;
        application.buildVersion = build;
        application.path = FileUrl{sourcePath(), true};
        // The reference points into the map and stays valid while other entries are added, until
        // this one is erased or the map is cleared. A second call overwrites the same entry.
        return m_standIns->applications[sourcePath().string()] = application;
    }

    /// A clone at `version`/`build` whose copy lies in `Versions/<folderName>` (by default
    /// the version's own folder name), recorded in the store.
    MultiAppInstance addClone(const std::string& name, const std::string& version, const std::string& build,
                              std::string folderName = {}, const std::string& copyIdentifier = {})
    {
        MultiAppInstance instance = instanceRecord(name, 0, {});
        const std::filesystem::path directory = data() / "Instances" / instance.id.text();
        // An explicit folder name lets the folder differ from the version it holds.
        if (folderName.empty())
            folderName = MultiAppService::versionDirectoryName(version, build);
        instance.originalBundleIdentifier = kOriginal;
        instance.instanceBundleIdentifier = "com.example.foo.tessra.OWN";
        instance.engine = MultiAppEngine::clone;
        instance.instanceDirectory = FileUrl{directory, true};
        // The path goes through `Current` and not a version folder, so the record need not change
        // when `Current` is switched.
        instance.applicationPath = FileUrl{directory / "Current/Foo.app", true};
        instance.sourceApplicationPath = FileUrl{sourcePath(), true};
        // The recorded source version equals the clone's own, as if it had just been copied.
        // Against a source at 1.1, a clone added at 1.0 is thus outdated in both respects.
        instance.version = instance.sourceVersion = version;
        instance.buildVersion = instance.sourceBuildVersion = build;
        instance.updateState = MultiAppInstanceUpdateState::upToDate;
        // The version folder must be there before `Current` is pointed at it. A given
        // copyIdentifier goes into the copy's plist alone, so the copy can contradict the record
        // and the identity file.
        makeBundle(directory / "Versions" / folderName / "Foo.app",
                   copyIdentifier.empty() ? instance.instanceBundleIdentifier : copyIdentifier, version, build);
        MultiAppService::switchCurrent(directory / "Versions" / folderName, directory);
        writeFile(directory / "Metadata/identity.json", "{\"instanceBundleIdentifier\":\"" + instance.instanceBundleIdentifier + "\"}");
        m_service.store().upsertInstance(instance);
        // Returned by value: later edits reach the store only through another upsert.
        return instance;
    }

    // Reads the store afresh, so it shows what the service last wrote. The id must be in the
    // store, as the result is dereferenced unchecked.
    [[nodiscard]] MultiAppInstance stored(const Uuid& id) { return *m_service.store().instance(id); }

    [[nodiscard]] std::string logText() const
    {
        return std::filesystem::exists(data() / "operations.log") ? readFile(data() / "operations.log") : "";
    }

private:
    static MultiAppService::Functions functions(const std::shared_ptr<StandIns>& standIns)
    {
        // Starts from the standard functions and replaces two, so the others keep their normal
        // behaviour.
        MultiAppService::Functions functions = MultiAppService::Functions::standard();
        functions.inspect = [standIns](const FileUrl& url, bool) -> std::optional<MultiAppApplication> {
            ++standIns->inspections;
            if (standIns->duringInspect)
                standIns->duringInspect();
            // Looked up after the hook has run, so a hook can still change the answer of the
            // inspection it interrupts. The match is on the exact path text: a trailing slash
            // would miss.
            const auto found = standIns->applications.find(url.path.string());
            if (found == standIns->applications.end())
                return std::nullopt;
            return found->second;
        };
        functions.apply = [standIns](const FileUrl& copy, std::string_view, const Uuid&, std::string_view,
                                     std::optional<std::string> preferred, std::optional<MultiAppSigningPlan>,
                                     std::optional<FileUrl>) {
            // Thrown before the hook and before the plist is touched, so a failed signing leaves
            // the copy's identifier as it was. The error stays set and repeats until the test
            // clears it.
            if (standIns->signingError)
                throw *standIns->signingError;
            if (standIns->duringSigning)
                standIns->duringSigning();
            // Both infoText calls are evaluated before writeInfo starts, so version and build
            // survive and the identifier alone changes. `preferred` must hold a value here.
            writeInfo(copy.path, *preferred, infoText(copy.path, "CFBundleShortVersionString"),
                      infoText(copy.path, "CFBundleVersion"));
            MultiAppSigningSummary summary;
            summary.instanceBundleIdentifier = *preferred;
            summary.identity = "-";
            summary.isAdHoc = true;
            summary.warnings = {"已使用临时签名"};
            return summary;
        };
        return functions;
    }

    // Members are initialised in this order and destroyed in reverse: the folder exists before the
    // service uses it and is removed after the service is gone.
    TemporaryDirectory m_folder;
    std::shared_ptr<StandIns> m_standIns;
    MultiAppService m_service;
};

} // namespace tessra::test
