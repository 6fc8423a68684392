// Plug-in operations through the model over the real container: progress and toasts,
// permission requests and approval, one operation per plug-in, update all, the lists
// read again after each, and services that throw.
#include "tests/Tessra/Model/ModelFixture.h"

#include "TessraCore/Host/PermissionManager.h"
#include "TessraCore/Host/TessraServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace tessra::test {
namespace {

using OperationTest = ModelTest;
using Style = TessraToast::Style;

// Appends the plug-in's progress text to `seen` at each progress change. The returned vector is a
// copy made at connection time, so callers read `seen`, which later texts reach. The ID is copied
// into the handler because a view might not outlive this call.
std::vector<std::string> progressTextsOf(TessraAppModel& model, std::string_view pluginID,
                                         std::vector<std::string>& seen)
{
    QObject::connect(&model, &TessraAppModel::progressChanged, &model, [&model, &seen, id = std::string(pluginID)] {
        // A change that removes the plug-in's text, as at the end of an operation, adds nothing.
        if (const auto text = model.progress().find(id); text != model.progress().end())
            seen.push_back(text->second);
    });
    return seen;
}

// Compares the texts the model showed with those the service reported, then checks that a finished
// install leaves no busy mark or progress, and that the lists contain the plug-in without a
// refresh by the test.
TEST_F(OperationTest, InstallShowsItsProgressAndEndsWithAToast)
{
    local.publish(notesManifest("1.0.0"));
    TessraAppModel& model = start();
    std::vector<std::string> seen;
    progressTextsOf(model, kNotesID, seen);

    ASSERT_TRUE(finishes([&](auto done) { model.install(std::string(kNotesID), std::nullopt, false, std::move(done)); }));

    // The model shows this text itself before the service reports anything; the service's reports
    // must follow complete and in order.
    std::vector<std::string> expected{"正在准备…"};
    const std::vector<std::string> reports = probe->reports();
    // With no reports the comparison below would prove nothing about passing them on.
    ASSERT_FALSE(reports.empty());
    expected.insert(expected.end(), reports.begin(), reports.end());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(toastsShown(), (std::vector<ShownToast>{{Style::success, "已安装 \u2068Notes\u2069 \u20681.0.0\u2069"}}));
    EXPECT_TRUE(model.busy().empty());
    EXPECT_TRUE(model.progress().empty());
    ASSERT_TRUE(model.installation(kNotesID));
    EXPECT_TRUE(model.navigationEntry(kNotesID));
    EXPECT_TRUE(model.marketEntry(kNotesID)) << "the catalogue is refreshed at the end";
    EXPECT_FALSE(model.isRefreshing());
}

// An install without approval stops at a permission request; approving that request must grant the
// permissions and install the version first asked for.
TEST_F(OperationTest, MissingGrantsBecomeARequestAndApprovalInstalls)
{
    // A low-risk permission placed between two medium ones: the request has to leave it out and
    // keep the other two in the manifest's order.
    const PluginPermissionDeclaration low{.id = "system.info.read", .reason = "shows the system", .risk = PermissionRisk::low};
    local.publish(notesManifest("1.0.0", {hostsRead(), low, filesRead()}));
    // A newer version is on offer, so ending at 1.0.0 after approval shows that the request kept
    // its version instead of taking the latest.
    local.publish(notesManifest("1.1.0", {hostsRead(), low, filesRead()}));
    TessraAppModel& model = start();
    ASSERT_TRUE(finishes([&](auto done) { model.refresh(false, std::move(done)); }));

    ASSERT_TRUE(finishes([&](auto done) { model.install(std::string(kNotesID), "1.0.0", false, std::move(done)); }));

    ASSERT_TRUE(model.permissionRequest());
    // Copied because approval clears the model's request, and the copy is what gets approved.
    const TessraAppModel::PermissionRequest request = *model.permissionRequest();
    EXPECT_EQ(request.pluginID, kNotesID);
    EXPECT_EQ(request.name, "Notes");
    EXPECT_EQ(request.version, "1.0.0");
    EXPECT_FALSE(request.isUpdate);
    EXPECT_EQ(request.permissions, (std::vector<PluginPermissionDeclaration>{hostsRead(), filesRead()}));
    EXPECT_TRUE(toastsShown().empty()) << "a refusal for want of grants is no error";
    EXPECT_TRUE(model.busy().empty());
    EXPECT_FALSE(model.installation(kNotesID));

    model.approvePermissionRequest(request);
    EXPECT_FALSE(model.permissionRequest());
    // Approval takes no completion, so the test waits for the state itself, including the refresh
    // that follows the install.
    ASSERT_TRUE(becomes([&] { return model.installation(kNotesID) && model.busy().empty() && !model.isRefreshing(); }));

    EXPECT_EQ(model.installation(kNotesID)->activeVersion, "1.0.0") << "the version asked for";
    EXPECT_TRUE(container().permissions().isGranted("hosts.read", kNotesID));
    EXPECT_TRUE(container().permissions().isGranted("files.user-selected.read", kNotesID));
    EXPECT_EQ(toastsShown(), (std::vector<ShownToast>{{Style::success, "已安装 \u2068Notes\u2069 \u20681.0.0\u2069"}}));
}

// Both permissions are missing for the update, but the installed manifest declares only one of
// them. The request must still have a row for each, and approving it must carry the update
// through.
TEST_F(OperationTest, APartlyDeclaredUpdateRequestHasARowPerMissingID)
{
    local.publish(notesManifest("1.0.0", {filesRead("installed reason")}));
    TessraAppModel& model = start();
    installApproved(kNotesID);
    // The set-up install was approved, so its files grant has to be withdrawn; otherwise only the
    // hosts permission would be missing.
    container().permissions().revokeAll(kNotesID);
    local.publish(notesManifest("2.0.0", {hostsRead("new reason"), filesRead("new files reason")}));
    ASSERT_TRUE(finishes([&](auto done) { model.refresh(true, std::move(done)); }));

    ASSERT_TRUE(finishes([&](auto done) { model.update(std::string(kNotesID), false, std::move(done)); }));

    ASSERT_TRUE(model.permissionRequest());
    const TessraAppModel::PermissionRequest request = *model.permissionRequest();
    EXPECT_TRUE(request.isUpdate);
    // An update started by plug-in ID names no version, unlike the install request, which keeps
    // the one asked for.
    EXPECT_EQ(request.version, std::nullopt);
    EXPECT_EQ(request.name, "Notes");
    // The installed manifest describes one id; the other comes from the new version's.
    EXPECT_EQ(request.permissions,
              (std::vector<PluginPermissionDeclaration>{filesRead("installed reason"), hostsRead("new reason")}));

    // The grants cover both rows, so the repeated update no longer stops and goes from 1.0.0 to
    // 2.0.0.
    model.approvePermissionRequest(request);
    ASSERT_TRUE(becomes([&] { return model.installation(kNotesID)->activeVersion == "2.0.0" && model.busy().empty(); }));
    EXPECT_TRUE(container().permissions().isGranted("hosts.read", kNotesID));
    // The list can show 2.0.0 while the closing refresh still runs; this wait takes in that
    // refresh too.
    ASSERT_TRUE(settles());
    EXPECT_EQ(toastsShown().back(), (ShownToast{Style::success, "已将 \u2068Notes\u2069 更新到 \u20682.0.0\u2069"}));
}

// Holds one update at the service and tries every other operation on the same plug-in. Each must
// call its completion at once and reach no service, and the held update must then finish as if
// nothing had been tried.
TEST_F(OperationTest, EveryOperationOnABusyPluginIsIgnored)
{
    local.publish(notesManifest("1.0.0"));
    TessraAppModel& model = start();
    installApproved(kNotesID);
    local.publish(notesManifest("2.0.0"));
    ASSERT_TRUE(finishes([&](auto done) { model.refresh(true, std::move(done)); }));
    const PluginInstallation record = *model.installation(kNotesID);
    // The set-up has already made an install call, so `callsOf` subtracts these earlier calls and
    // counts only what happens from here on.
    const std::vector<ServiceProbe::Call> before = probe->calls();
    const auto callsOf = [&](const std::string& name) {
        return probe->count(name) - static_cast<int>(std::ranges::count(before, name, &ServiceProbe::Call::name));
    };
    probe->close("updateFromRepository");
    bool updated = false;
    model.update(std::string(kNotesID), false, [&updated] { updated = true; });
    ASSERT_TRUE(probe->awaitHeld("updateFromRepository"));

    // Each row is keyed by the service call that would show up if the operation were let through,
    // so switching a plug-in off is listed as "disable".
    const std::vector<std::pair<std::string, std::function<void(TessraAppModel::Completion)>>> ignored{
        {"uninstall", [&](auto done) { model.uninstall(record, true, std::move(done)); }},
        {"updateFromRepository", [&](auto done) { model.update(record, std::move(done)); }},
        {"installFromRepository", [&](auto done) { model.install(std::string(kNotesID), "2.0.0", true, std::move(done)); }},
        {"disable", [&](auto done) { model.setEnabled(record, false, std::move(done)); }},
        {"rollback", [&](auto done) { model.rollback(record, std::move(done)); }},
        {"setUpdatePolicy", [&](auto done) { model.setUpdatePolicy(UpdatePolicy::pinned, record, std::move(done)); }},
    };
    for (const auto& [call, operation] : ignored) {
        bool finished = false;
        operation([&finished] { finished = true; });
        EXPECT_TRUE(finished) << call << ": an ignored operation ends at once";
        // Lets queued work run before counting, so an operation that started late would have a
        // chance to be seen.
        QCoreApplication::processEvents();
        // The 1 for "updateFromRepository" is the held update itself; the second attempt must not
        // raise it to 2.
        EXPECT_EQ(callsOf(call), call == "updateFromRepository" ? 1 : 0) << call;
    }
    EXPECT_EQ(model.busy(), std::set<std::string>{std::string(kNotesID)});

    probe->open("updateFromRepository");
    ASSERT_TRUE(becomes([&] { return updated; }));
    // Each check answers one of the refused operations: the plug-in is still there, has the new
    // version, kept its policy and is still enabled.
    ASSERT_TRUE(model.installation(kNotesID));
    EXPECT_EQ(model.installation(kNotesID)->activeVersion, "2.0.0");
    EXPECT_EQ(model.installation(kNotesID)->updatePolicy, UpdatePolicy::prompt);
    EXPECT_TRUE(model.installation(kNotesID)->enabled);
    EXPECT_TRUE(model.busy().empty());
}

// Two plug-ins are installed at 1.0.0 before their 1.1.0 is published, so one `updateAll` has two
// updates to carry out.
TEST_F(OperationTest, UpdateAllUpdatesEachCompatiblePluginInTurn)
{
    local.publish(notesManifest("1.0.0"));
    local.publish(tasksManifest("1.0.0"));
    TessraAppModel& model = start();
    installApproved(kNotesID);
    installApproved(kTasksID);
    local.publish(notesManifest("1.1.0"));
    local.publish(tasksManifest("1.1.0"));
    // The new versions reach the model's update list only through a refresh, and `updateAll` works
    // from that list.
    ASSERT_TRUE(finishes([&](auto done) { model.refresh(true, std::move(done)); }));
    ASSERT_EQ(model.updates().size(), 2U);
    const auto before = probe->count("updateFromRepository");

    ASSERT_TRUE(finishes([&](auto done) { model.updateAll(std::move(done)); }));

    EXPECT_EQ(probe->count("updateFromRepository") - before, 2);
    EXPECT_EQ(model.installation(kNotesID)->activeVersion, "1.1.0");
    EXPECT_EQ(model.installation(kTasksID)->activeVersion, "1.1.0");
    const std::vector<ShownToast> toasts = toastsShown();
    // Counted instead of compared as a whole: the history also holds the toasts of the set-up
    // installs, and the order of the two updates is left open.
    EXPECT_EQ(std::ranges::count(toasts, ShownToast{Style::success, "已将 \u2068Notes\u2069 更新到 \u20681.1.0\u2069"}), 1);
    EXPECT_EQ(std::ranges::count(toasts, ShownToast{Style::success, "已将 \u2068Tasks\u2069 更新到 \u20681.1.0\u2069"}), 1);
    EXPECT_TRUE(model.updates().empty()) << "the catalogue is refreshed after each update";
}

// Takes one plug-in through its whole life. After each completion the model's lists must already
// show the result, with no refresh by the test.
TEST_F(OperationTest, EachOperationReadsTheListsAgain)
{
    local.publish(notesManifest("1.0.0"));
    local.publish(notesManifest("2.0.0"));
    TessraAppModel& model = start();
    // Installing 1.0.0 by name and then updating to 2.0.0 leaves an earlier version that the later
    // rollback can return to.
    installApproved(kNotesID, "1.0.0");
    ASSERT_TRUE(finishes([&](auto done) { model.update(std::string(kNotesID), false, std::move(done)); }));
    ASSERT_EQ(model.installation(kNotesID)->activeVersion, "2.0.0");
    // Reads the record anew at each use, since a copy from before an operation would show the old
    // state. It needs the plug-in to be installed.
    const auto record = [&] { return *model.installation(kNotesID); };

    ASSERT_TRUE(finishes([&](auto done) { model.setEnabled(record(), false, std::move(done)); }));
    EXPECT_FALSE(record().enabled);
    // A disabled plug-in stays installed but loses its sidebar entry, which comes back when it is
    // enabled.
    EXPECT_FALSE(model.navigationEntry(kNotesID));

    ASSERT_TRUE(finishes([&](auto done) { model.setEnabled(record(), true, std::move(done)); }));
    EXPECT_TRUE(record().enabled);
    EXPECT_TRUE(model.navigationEntry(kNotesID));

    ASSERT_TRUE(finishes([&](auto done) { model.setUpdatePolicy(UpdatePolicy::pinned, record(), std::move(done)); }));
    EXPECT_EQ(record().updatePolicy, UpdatePolicy::pinned);

    // The plug-in is pinned at this point, and a rollback has to work all the same.
    ASSERT_TRUE(finishes([&](auto done) { model.rollback(record(), std::move(done)); }));
    EXPECT_EQ(record().activeVersion, "1.0.0");
    EXPECT_EQ(toastsShown().back(), (ShownToast{Style::success, "已回滚到版本 \u20681.0.0\u2069"}));

    // Kept as a copy because `record` can no longer be used once the plug-in is gone, and the
    // second uninstall needs a record of it.
    const PluginInstallation stale = record();
    // Shows the plug-in's own page, so the uninstall has a selection to reset.
    model.setSelection(TessraAppModel::Selection::tool(std::string(kNotesID)));
    ASSERT_TRUE(finishes([&](auto done) { model.uninstall(stale, false, std::move(done)); }));
    EXPECT_FALSE(model.installation(kNotesID));
    EXPECT_FALSE(model.navigationEntry(kNotesID));
    EXPECT_EQ(model.selection(), TessraAppModel::Selection{}) << "the page of the plug-in is gone";
    EXPECT_EQ(toastsShown().back(), (ShownToast{Style::success, "已卸载 \u2068Notes\u2069"}));

    // The same record is uninstalled a second time from another page. The service's error becomes
    // a toast, and the selection stays on the manager page because nothing was removed.
    model.setSelection({TessraAppModel::Selection::Page::manager, {}});
    ASSERT_TRUE(finishes([&](auto done) { model.uninstall(stale, false, std::move(done)); }));
    EXPECT_EQ(toastsShown().back(), (ShownToast{Style::error, "插件未安装：cn.example.notes"}));
    EXPECT_EQ(model.selection().page, TessraAppModel::Selection::Page::manager);
    EXPECT_TRUE(model.busy().empty());
}

// Makes one service call after another throw and checks that the model always recovers: the
// completion is called, nothing stays busy or refreshing, and the exception's text is shown as an
// error.
TEST_F(OperationTest, AServiceThatThrowsLeavesNothingBusyOrRefreshing)
{
    local.publish(notesManifest("1.0.0"));
    TessraAppModel& model = start();
    installApproved(kNotesID);
    const PluginInstallation record = *model.installation(kNotesID);

    struct Case {
        std::string call;
        std::function<void(TessraAppModel::Completion)> operation;
    };
    // Each row pairs a service call with an operation that reaches it. The rows share one record,
    // which works because the failing call changes nothing: after the failed "uninstall" Notes is
    // still there for the rows that follow.
    const std::vector<Case> cases{
        {"refreshAll", [&](auto done) { model.refresh(true, std::move(done)); }},
        {"allPlugins", [&](auto done) { model.refresh(false, std::move(done)); }},
        {"checkForUpdates", [&](auto done) { model.refresh(false, std::move(done)); }},
        {"iconData", [&](auto done) { model.refresh(true, std::move(done)); }},
        {"installFromRepository", [&](auto done) { model.install(std::string(kTasksID), std::nullopt, false, std::move(done)); }},
        {"updateFromRepository", [&](auto done) { model.update(record, std::move(done)); }},
        {"disable", [&](auto done) { model.setEnabled(record, false, std::move(done)); }},
        {"rollback", [&](auto done) { model.rollback(record, std::move(done)); }},
        {"uninstall", [&](auto done) { model.uninstall(record, false, std::move(done)); }},
        {"setUpdatePolicy", [&](auto done) { model.setUpdatePolicy(UpdatePolicy::manual, record, std::move(done)); }},
        {"installedPlugins", [&](auto done) { model.reloadLists(std::move(done)); }},
    };
    for (const Case& failing : cases) {
        // The message contains the call's name, so the last toast can't be mistaken for that of
        // the row before: "磁盘已满：rollback" belongs to the rollback alone.
        probe->fail(failing.call, std::make_exception_ptr(std::runtime_error("磁盘已满：" + failing.call)));
        ASSERT_TRUE(finishes(failing.operation)) << failing.call;
        // Waits while the fault is still in place, so follow-up work of the operation meets it
        // too, and heals only afterwards. A fault left in place would also break later rows that
        // use the same call.
        ASSERT_TRUE(settles()) << failing.call;
        probe->heal(failing.call);
        EXPECT_TRUE(model.busy().empty()) << failing.call;
        EXPECT_TRUE(model.progress().empty()) << failing.call;
        EXPECT_FALSE(model.isRefreshing()) << failing.call;
        EXPECT_EQ(toastsShown().back(), (ShownToast{Style::error, "磁盘已满：" + failing.call})) << failing.call;
    }

    // Later refreshes and operations on the plug-in run as before.
    local.publish(tasksManifest("1.0.0"));
    // Tasks was published after the failures, so finding it in the market shows that a refresh
    // really fetched again.
    ASSERT_TRUE(finishes([&](auto done) { model.refresh(true, std::move(done)); }));
    EXPECT_TRUE(model.marketEntry(kTasksID));
    ASSERT_TRUE(finishes([&](auto done) { model.uninstall(record, false, std::move(done)); }));
    EXPECT_FALSE(model.installation(kNotesID));
}

// Runs a typical sequence from refresh to deep link, then reads from the probe which thread each
// service call was made on.
TEST_F(OperationTest, StateChangesOnTheMainThreadAndWorkRunsOffIt)
{
    local.publish(notesManifest("1.0.0", {filesRead()}));
    local.publish(notesManifest("1.1.0", {filesRead()}));
    TessraAppModel& model = start();
    ASSERT_TRUE(finishes([&](auto done) { model.refresh(true, std::move(done)); }));
    ASSERT_TRUE(finishes([&](auto done) { model.install(std::string(kNotesID), "1.0.0", false, std::move(done)); }));
    ASSERT_TRUE(model.permissionRequest());
    model.approvePermissionRequest(*model.permissionRequest());
    // Approval has no completion, so the test waits first for the record and then for the closing
    // refresh. `updateAll` can then find the step from 1.0.0 to 1.1.0.
    ASSERT_TRUE(becomes([&] { return model.installation(kNotesID).has_value(); }));
    ASSERT_TRUE(settles());
    ASSERT_TRUE(finishes([&](auto done) { model.updateAll(std::move(done)); }));
    ASSERT_TRUE(finishes([&](auto done) { model.setEnabled(*model.installation(kNotesID), false, std::move(done)); }));
    ASSERT_TRUE(finishes([&](auto done) { model.openPlugin(std::string(kNotesID), std::move(done)); }));

    // Calls made while the model was being created are left out; the rule tested here is for
    // operations on a model that already exists.
    const std::vector<ServiceProbe::Call> calls = callsAfterCreation();
    // Makes sure that the sequence reached these calls. Otherwise the thread check below could
    // pass simply because a call was never made.
    for (const std::string name : {"allPlugins", "installFromRepository", "resolvedPermissions",
                                   "updateFromRepository", "disable", "installedPlugins", "navigationEntries"})
        EXPECT_TRUE(std::ranges::any_of(calls, [&](const auto& call) { return call.name == name; })) << name;
    for (const ServiceProbe::Call& call : calls)
        EXPECT_NE(call.thread, mainThread()) << call.name;
    EXPECT_FALSE(signalledOffMainThread());
    EXPECT_EQ(model.installation(kNotesID)->activeVersion, "1.1.0");
}

} // namespace
} // namespace tessra::test
