/*
 * Supplies fixed, repeatable record values that tests look up by type through
 * RecordSamples<Record>. Each specialization offers the same three names, full(), minimal() and
 * optionalKeys, so one typed test can handle every kind without knowing its fields. The functions
 * build a new value on each call, and a caller may change its copy freely. Larger records are put
 * together from the samples of the records they contain, so an edit to a small sample also changes
 * the ones that nest it. Identifiers, times and paths come from the small helpers at the top.
 */
#pragma once

// One full record (every optional field set, every list non-empty) and one minimal
// record (every optional field absent) of each multi-app record kind, with the keys
// that the minimal one must leave out.

#include "TessraBuiltins/MultiApp/Records/MultiAppBackupRecord.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppComponentPlan.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppConfig.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppOperation.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppCreatePlan.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInspection.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppIsolationComparison.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppLaunchResult.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppRestoreResult.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppStatusSnapshot.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppStopResult.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppTaskRecord.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppUpdateDetection.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppUpdatePlan.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppUpdateRecord.h"

#include <chrono>
#include <set>
#include <string>

namespace tessra::test {

// The fixed prefix has 35 of a UUID's 36 characters, and n % 10 supplies the last one. So
// sampleUuid(4) ends in 4, while 14 would give the same UUID again. n must not be negative: the
// minus sign would add a character, and the parse result is dereferenced without a check.
inline Uuid sampleUuid(int n)
{
    return *Uuid::parse("3F2A9C1E-0000-4000-8000-00000000000" + std::to_string(n % 10));
}

// Counts minutes from 08:00 on one fixed day, so sampleDate(5) is 08:05:00. The round-trip tests
// spell that text out, so a change of the base time breaks them.
inline MultiAppDate sampleDate(int minutes)
{
    using namespace std::chrono;
    // The parameter hides the chrono type of the same name, hence the full std::chrono::minutes
    // here.
    return MultiAppDate(sys_days{year{2026} / 3 / 5} + hours{8} + std::chrono::minutes{minutes});
}

inline FileUrl folder(const char* path) { return FileUrl{path, true}; }
inline FileUrl file(const char* path) { return FileUrl{path, false}; }

// Declared without a body, so asking for a kind that has no specialization is a compile error and
// not a silently skipped test.
template <class Record>
struct RecordSamples;

template <>
struct RecordSamples<MultiAppCompatibilityCheck> {
    static MultiAppCompatibilityCheck full() { return {"系统版本", true, "最低 13.0，当前 14.0.0"}; }
    static MultiAppCompatibilityCheck minimal() { return {"", false, ""}; }
    // An empty set is a claim too: the minimal record must then write the very same top-level keys
    // as the full one. Being static inline, the set can be defined in the header without a
    // separate source file.
    static inline const std::set<std::string> optionalKeys{};
};

template <>
struct RecordSamples<MultiAppIsolationCheck> {
    static MultiAppIsolationCheck full() { return {"缓存", "/home/u/.cache/com.example", true, true, "共享", "缓存共用。"}; }
    static MultiAppIsolationCheck minimal() { return {"钥匙串", "", false, false, "不适用", ""}; }
    static inline const std::set<std::string> optionalKeys{};
};

template <>
struct RecordSamples<MultiAppOperation> {
    static MultiAppOperation full() { return {"复制应用", "复制到实例目录", true}; }
    static MultiAppOperation minimal() { return {"", "", false}; }
    static inline const std::set<std::string> optionalKeys{};
};

template <>
struct RecordSamples<MultiAppComponentPlan> {
    static MultiAppComponentPlan full()
    {
        // The values are given by position. The two identifiers differ, so reading one from the
        // other's key would make the decoded record unequal.
        return {"Contents/PlugIns/Share.appex", "appExtensions", "com.example.Share", "com.example.tessra.Share"};
    }
    // The two trailing braces leave the optional identifiers unset, which is why both are listed
    // in optionalKeys.
    static MultiAppComponentPlan minimal() { return {"Contents/Frameworks/A.framework", "frameworks", {}, {}}; }
    static inline const std::set<std::string> optionalKeys{"originalBundleIdentifier", "newBundleIdentifier"};
};

template <>
struct RecordSamples<MultiAppSignatureInfo> {
    static MultiAppSignatureInfo full()
    {
        return {MultiAppSignatureStatus::notSigned, "TEAM123456", "com.example.Editor",
                {"Developer ID Application: Example", "Example CA"}, true};
    }
    // The first two empty braces are the optional identifiers. The third is the certificate list,
    // which is not optional: when empty it is still written, so it does not appear in
    // optionalKeys.
    static MultiAppSignatureInfo minimal() { return {MultiAppSignatureStatus::unknown, {}, {}, {}, false}; }
    static inline const std::set<std::string> optionalKeys{"teamIdentifier", "signingIdentifier"};
};

template <>
struct RecordSamples<MultiAppStructureInfo> {
    static MultiAppStructureInfo full()
    {
        // Nine lists come first, then a flag, the architecture list and a second flag. Since
        // neighbouring lists take the same kind of value, a wrong position would still compile;
        // different contents in each list make a mix-up visible after decoding.
        return {{"Electron Framework.framework"}, {"Editor Helper.app"}, {"Render.xpc"}, {"Importer.bundle"},
                {"Share.appex"},  {"Launcher.app"},      {"Watch.app"},  {"group.com.example"},
                {"TEAM.shared"},  true,                  {"arm64", "x86_64"}, true};
    }
    // Lists without entries still have to be written, as the empty optionalKeys demands.
    static MultiAppStructureInfo minimal() { return {}; }
    static inline const std::set<std::string> optionalKeys{};
};

template <>
struct RecordSamples<MultiAppApplication> {
    static MultiAppApplication full()
    {
        MultiAppApplication app;
        app.id = sampleUuid(1);
        app.name = "编辑器";
        app.bundleIdentifier = "com.example.Editor";
        app.version = "2.1";
        app.buildVersion = "210";
        // The space and the non-ASCII letters make the path go through percent-encoding. The
        // bundle is a folder and the executable inside it a file, so just the first ends in a
        // slash in JSON.
        app.path = folder("/Applications/编辑器 Pro.app");
        app.executablePath = file("/Applications/编辑器 Pro.app/Contents/MacOS/Editor");
        app.minimumSystemVersion = "13.0";
        app.teamIdentifier = "TEAM123456";
        app.isSandboxed = true;
        app.signature = RecordSamples<MultiAppSignatureInfo>::full();
        app.structure = RecordSamples<MultiAppStructureInfo>::full();
        // A SHA-256 digest in hexadecimal has 64 characters, so this has the right length without
        // being the digest of real content.
        app.executableSHA256 = std::string(64, 'a');
        app.adapterID = "electron";
        app.discoveredAt = sampleDate(1);
        return app;
    }
    static MultiAppApplication minimal()
    {
        // Fields not assigned here keep their defaults. Of these, the ones in optionalKeys must
        // vanish from the JSON, while others, such as version and signature, must still be
        // written. The service tests also use this record as an application to inspect.
        MultiAppApplication app;
        app.id = sampleUuid(2);
        app.name = "Notes";
        app.bundleIdentifier = "com.example.Notes";
        app.path = folder("/Applications/Notes.app");
        app.discoveredAt = sampleDate(2);
        return app;
    }
    static inline const std::set<std::string> optionalKeys{"executablePath", "minimumSystemVersion", "teamIdentifier",
                                                           "executableSHA256", "adapterID"};
};

template <>
struct RecordSamples<MultiAppCompatibilityReport> {
    static MultiAppCompatibilityReport full()
    {
        // The round-trip tests expect this risk level as "R4" and the engine list as ["clone",
        // "isolated"] in that order, so changes here have to be made there as well.
        return {MultiAppCompatibilityGrade::c,
                MultiAppEngine::clone,
                {MultiAppEngine::clone, MultiAppEngine::isolated},
                MultiAppRiskLevel::r4,
                2,
                {{"Bundle 信息", true, "com.example.Editor"}, {"App Sandbox", false, ""}},
                {"应用启用了 App Sandbox。"},
                {"适配器：generic"}};
    }
    static MultiAppCompatibilityReport minimal() { return {MultiAppCompatibilityGrade::f, MultiAppEngine::isolated, {}, MultiAppRiskLevel::r0, 0, {}, {}, {}}; }
    static inline const std::set<std::string> optionalKeys{};
};

template <>
struct RecordSamples<MultiAppIsolationReport> {
    static MultiAppIsolationReport full()
    {
        return {sampleUuid(3),
                "编辑器 实例",
                MultiAppEngine::isolated,
                1,
                {{"用户数据", "/home/u/.local/share/com.example.Editor", true, true, "共享", "数据目录与原版共用。"}},
                {"用户数据"},
                {"预览基于推荐引擎 独立实例，实例尚未创建。"}};
    }
    // A default-constructed Uuid has to survive the trip too. The level 4 here is the second
    // operand of the difference in the comparison sample below.
    static MultiAppIsolationReport minimal() { return {Uuid{}, "", MultiAppEngine::virtualized, 4, {}, {}, {}}; }
    static inline const std::set<std::string> optionalKeys{};
};

template <>
struct RecordSamples<MultiAppIsolationComparison> {
    static MultiAppIsolationComparison full()
    {
        // The -3 matches the two nested reports: level 1 in the full one less level 4 in the
        // minimal one. Being negative, it also shows that the sign is kept.
        return {RecordSamples<MultiAppIsolationReport>::full(), RecordSamples<MultiAppIsolationReport>::minimal(), -3,
                {"用户数据"}, {"缓存"}, {"钥匙串"}};
    }
    // The two nested reports are not optional, so they are written even when default-constructed.
    static MultiAppIsolationComparison minimal() { return {}; }
    static inline const std::set<std::string> optionalKeys{};
};

template <>
struct RecordSamples<MultiAppInspection> {
    static MultiAppInspection full()
    {
        return {RecordSamples<MultiAppApplication>::full(), RecordSamples<MultiAppCompatibilityReport>::full(),
                RecordSamples<MultiAppIsolationReport>::full(), 3};
    }
    static MultiAppInspection minimal()
    {
        // The nested application leaves out its own optional keys one level down. The key
        // comparison sees only the top level, so optionalKeys stays empty here.
        return {RecordSamples<MultiAppApplication>::minimal(), RecordSamples<MultiAppCompatibilityReport>::minimal(),
                RecordSamples<MultiAppIsolationReport>::minimal(), 0};
    }
    static inline const std::set<std::string> optionalKeys{};
};

template <>
struct RecordSamples<MultiAppSigningSummary> {
    static MultiAppSigningSummary full()
    {
        return {"com.example.Editor.tessra.3F2A9C1E", "Example Developer", "keychain", false, 4, 2, 1, true,
                "valid on disk", {"已移除描述文件。"}, sampleDate(3)};
    }
    static MultiAppSigningSummary minimal()
    {
        // Of the two empty braces, the first is the unset verificationDetail and the second an
        // empty list, so only the first removes a key.
        return {"com.example.Notes.tessra.3F2A9C1E", "-", "ad-hoc", true, 1, 0, 0, false, {}, {}, sampleDate(4)};
    }
    static inline const std::set<std::string> optionalKeys{"verificationDetail"};
};

template <>
struct RecordSamples<MultiAppInstance> {
    static MultiAppInstance full()
    {
        // Builds on the minimal record and sets the six optional fields plus two lists. Required
        // fields therefore have equal values in both samples and need to be changed in one place
        // only.
        MultiAppInstance instance = minimal();
        instance.sourceTeamIdentifier = "TEAM123456";
        instance.sourceExecutableSHA256 = std::string(64, 'b');
        instance.adapterID = "chromium";
        // Set to false, not left unset: the key has to be present in the full record, and the
        // round-trip tests expect the value false.
        instance.isSandboxed = false;
        instance.signing = RecordSamples<MultiAppSigningSummary>::full();
        instance.customIconPath = file("/home/u/Pictures/图标 1.png");
        instance.launchArguments = {"--user-data-dir=/tmp/x", "--flag"};
        instance.notes = {"由 Tessra 创建"};
        return instance;
    }
    static MultiAppInstance minimal()
    {
        MultiAppInstance instance;
        // The same UUID serves as the instance in the update, backup, launch, stop and restore
        // samples, and sampleUuid(1) below is the id of the full application sample.
        instance.id = sampleUuid(4);
        instance.name = "工作";
        instance.originalApplicationID = sampleUuid(1);
        instance.originalBundleIdentifier = "com.example.Editor";
        instance.instanceBundleIdentifier = "com.example.Editor.tessra.3F2A9C1E";
        instance.engine = MultiAppEngine::clone;
        instance.applicationPath = folder("/data/Instances/A/Current/Editor.app");
        instance.sourceApplicationPath = folder("/Applications/Editor.app");
        instance.dataPath = folder("/data/Instances/A/Data");
        instance.configurationPath = folder("/data/Instances/A/Config");
        instance.instanceDirectory = folder("/data/Instances/A");
        instance.version = "2.1";
        instance.buildVersion = "210";
        instance.sourceVersion = "2.1";
        instance.sourceBuildVersion = "210";
        // The enum values below are not the first thing a reader would guess in JSON: the
        // round-trip tests expect "B", "confirm-before-update" and "ready-to-switch" for them.
        instance.isolationLevel = 2;
        instance.compatibilityGrade = MultiAppCompatibilityGrade::b;
        instance.updatePolicy = MultiAppInstanceUpdatePolicy::confirmBeforeUpdate;
        instance.updateState = MultiAppInstanceUpdateState::readyToSwitch;
        instance.createdAt = sampleDate(5);
        instance.updatedAt = sampleDate(6);
        return instance;
    }
    static inline const std::set<std::string> optionalKeys{"sourceTeamIdentifier", "sourceExecutableSHA256", "adapterID",
                                                           "isSandboxed",          "signing",                "customIconPath"};
};

template <>
struct RecordSamples<MultiAppSigningPlan> {
    static MultiAppSigningPlan full()
    {
        return {"com.example.Editor.tessra.3F2A9C1E",
                "Example Developer",
                false,
                true,
                {{"Contents/PlugIns/Share.appex", "appExtensions", "com.example.Editor.Share",
                  "com.example.Editor.tessra.3F2A9C1E.Share"}},
                {"扩展将改用新标识。"}};
    }
    static MultiAppSigningPlan minimal()
    {
        return {"com.example.Notes.tessra.3F2A9C1E", "-", true, false, {{"Contents/Frameworks/A.framework", "frameworks", {}, {}}}, {}};
    }
    // The minimal plan's one component leaves out its two identifiers, nested one level down.
    static inline const std::set<std::string> optionalKeys{};
};

template <>
struct RecordSamples<MultiAppCreatePlan> {
    static MultiAppCreatePlan full()
    {
        // Replaces the application, the operations, the warnings and the signing plan, and keeps
        // the rest. The names and paths thus still belong to Notes while the nested application is
        // the editor; these samples serve to test the JSON form, not a plan that could be carried
        // out.
        MultiAppCreatePlan plan = minimal();
        plan.application = RecordSamples<MultiAppApplication>::full();
        plan.operations = {{"复制应用", "复制到实例目录", true}, {"修改 Bundle ID", "", false}};
        plan.warnings = {"需要重新签名。"};
        plan.signingPlan = RecordSamples<MultiAppSigningPlan>::full();
        return plan;
    }
    static MultiAppCreatePlan minimal()
    {
        MultiAppCreatePlan plan;
        plan.application = RecordSamples<MultiAppApplication>::minimal();
        plan.applicationName = "Notes";
        plan.bundleIdentifier = "com.example.Notes";
        // Equal to the original identifier, in line with willModifyBundleIdentifier being false
        // below.
        plan.instanceBundleIdentifier = "com.example.Notes";
        plan.instanceID = sampleUuid(5);
        plan.instanceName = "Notes 实例";
        plan.engine = MultiAppEngine::isolated;
        plan.instanceDirectory = folder("/data/Instances/B");
        plan.applicationPath = folder("/Applications/Notes.app");
        plan.dataPath = folder("/data/Instances/B/Data");
        plan.riskLevel = MultiAppRiskLevel::r1;
        plan.requiresResign = false;
        plan.willModifyBundleIdentifier = false;
        return plan;
    }
    static inline const std::set<std::string> optionalKeys{"signingPlan"};
};

template <>
struct RecordSamples<MultiAppConfig> {
    // Differs from the minimal record in the folders, the policy, the count and the flag. The
    // leading 1 is the same in both.
    static MultiAppConfig full() { return {1, {"/opt/Apps", "/home/u/应用"}, MultiAppInstanceUpdatePolicy::detectOnly, 5, false}; }
    static MultiAppConfig minimal() { return {1, {}, MultiAppInstanceUpdatePolicy::confirmBeforeUpdate, 2, true}; }
    static inline const std::set<std::string> optionalKeys{};
};

template <>
struct RecordSamples<MultiAppTaskRecord> {
    static MultiAppTaskRecord full()
    {
        // 0.75 has an exact binary form, so comparing the decoded number with == is sound. The
        // three times differ, which exposes a reader that takes one from another's key.
        return {sampleUuid(6), "update", "/Applications/Editor.app", "工作", MultiAppTaskStatus::completed, 0.75,
                "完成", sampleDate(7), sampleDate(8), sampleDate(9)};
    }
    static MultiAppTaskRecord minimal()
    {
        // The last two braces are startedAt and completedAt, both unset. The round-trip tests also
        // start from this record when they replace progress and the times.
        return {sampleUuid(7), "create", "", "", MultiAppTaskStatus::pending, 0.0, "", sampleDate(10), {}, {}};
    }
    static inline const std::set<std::string> optionalKeys{"startedAt", "completedAt"};
};

template <>
struct RecordSamples<MultiAppUpdateRecord> {
    static MultiAppUpdateRecord full()
    {
        return {sampleUuid(8), sampleUuid(4), "2.0", "2.1", "200", "210", MultiAppInstanceUpdateState::rolledBack,
                folder("/data/Instances/A/Backup/2.0"), folder("/data/Staging/X"), "签名失败", sampleDate(11),
                sampleDate(12)};
    }
    static MultiAppUpdateRecord minimal()
    {
        // The three braces in a row are the two paths and the error message; the one after the
        // date is completedAt. The start date between them is required and stays.
        return {sampleUuid(9), sampleUuid(4), "2.0", "2.1", "", "", MultiAppInstanceUpdateState::updating, {}, {}, {},
                sampleDate(13), {}};
    }
    static inline const std::set<std::string> optionalKeys{"backupPath", "stagingPath", "errorMessage", "completedAt"};
};

template <>
struct RecordSamples<MultiAppBackupRecord> {
    static MultiAppBackupRecord full()
    {
        // Five billion does not fit in 32 bits, whose unsigned maximum is 4294967295, so a size
        // cut to 32 bits would not read back equal.
        return {sampleUuid(0), sampleUuid(4), "工作", folder("/data/Backups/A/20260305-080700"), "2.1", "210", true,
                std::int64_t{5'000'000'000}, sampleDate(14)};
    }
    static MultiAppBackupRecord minimal()
    {
        // The braces leave the size unset, which is different from a size of 0: the key
        // disappears.
        return {sampleUuid(1), sampleUuid(4), "工作", folder("/data/Backups/A/20260305-080800"), "2.1", "", false, {},
                sampleDate(15)};
    }
    static inline const std::set<std::string> optionalKeys{"sizeBytes"};
};

template <>
struct RecordSamples<MultiAppUpdateDetection> {
    static MultiAppUpdateDetection full()
    {
        return {"com.example.Editor", "编辑器", folder("/Applications/Editor.app"), "2.0", "2.1", "200", "210",
                {"版本变化"}, {sampleUuid(4), sampleUuid(5)}};
    }
    // The path is not optional, so even the minimal record needs one.
    static MultiAppUpdateDetection minimal() { return {"", "", folder("/"), "", "", "", "", {}, {}}; }
    static inline const std::set<std::string> optionalKeys{};
};

template <>
struct RecordSamples<MultiAppUpdatePlan> {
    static MultiAppUpdatePlan full()
    {
        // The inner braces hold one instance's entry, with its own steps and blocking reasons, so
        // the trip covers lists inside a list of records.
        return {"com.example.Editor", "编辑器", folder("/Applications/Editor.app"), "2.0", "2.1",
                {{sampleUuid(4), "工作", MultiAppEngine::clone, "2.0", "2.1", true, false, {"复制新版本"}, {"实例正在运行"}}},
                {"先停止实例。"}};
    }
    static MultiAppUpdatePlan minimal() { return {"", "", folder("/Applications/X.app"), "", "", {}, {}}; }
    static inline const std::set<std::string> optionalKeys{};
};

template <>
struct RecordSamples<MultiAppLaunchResult> {
    static MultiAppLaunchResult full()
    {
        return {sampleUuid(4), "工作", "/usr/bin/open -n -a /Applications/Editor.app --args --x", true, true, "已启动"};
    }
    static MultiAppLaunchResult minimal() { return {sampleUuid(4), "", "", false, false, ""}; }
    static inline const std::set<std::string> optionalKeys{};
};

template <>
struct RecordSamples<MultiAppStopResult> {
    // The largest signed 32-bit value and a negative number mark the edges for process ids. The
    // round-trip tests repeat these numbers, so both places have to change together.
    static MultiAppStopResult full() { return {sampleUuid(4), "工作", {4242, 2147483647}, {-1}, "已停止"}; }
    static MultiAppStopResult minimal() { return {sampleUuid(4), "", {}, {}, ""}; }
    static inline const std::set<std::string> optionalKeys{};
};

template <>
struct RecordSamples<MultiAppRestoreResult> {
    static MultiAppRestoreResult full()
    {
        return {sampleUuid(0), sampleUuid(4), "工作", "2.0", true, folder("/data/Backups/A/20260305-090000")};
    }
    // The empty braces are the unset safetyBackupPath.
    static MultiAppRestoreResult minimal() { return {sampleUuid(0), sampleUuid(4), "工作", "2.0", false, {}}; }
    static inline const std::set<std::string> optionalKeys{"safetyBackupPath"};
};

template <>
struct RecordSamples<MultiAppStatusSnapshot> {
    // The four counts are all different, so a count read from another's key makes the records
    // unequal.
    static MultiAppStatusSnapshot full() { return {12, 3, 1, 2, folder("/home/u/.local/share/Tessra/PluginData/x")}; }
    static MultiAppStatusSnapshot minimal() { return {0, 0, 0, 0, folder("/")}; }
    static inline const std::set<std::string> optionalKeys{};
};

} // namespace tessra::test
