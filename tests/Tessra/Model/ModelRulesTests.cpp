// The model's fixed rules: the default repository's address, the built-in icons, and
// the rows of a permission request.
#include "tests/Tessra/Model/ModelFixture.h"

#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraCore/Package/Capability.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

namespace tessra::test {
namespace {
namespace fs = std::filesystem;

TEST(DefaultRepository, TakesTheAddressFromTheEnvironmentThenTheBundleThenTheBuild)
{
    // One row of the table: the two sources handed to defaultRepository() and the address that
    // must come out.
    struct Case {
        std::string name;
        std::map<std::string, std::string> environment;
        nlohmann::json info;
        std::string location;
    };
    const std::string builtIn(TessraBuildInfo::defaultAPIBase());
    // Each row takes away or spoils a source to show which one is used next. A bundle value of 7
    // is not text, so the built-in address is used instead of "7" or an error; TESSRA_HOME is an
    // unrelated variable and changes nothing.
    const std::vector<Case> cases{
        {"environment wins", {{"TESSRA_API_BASE", "http://127.0.0.1:9"}}, {{"TessraAPIBaseURL", "https://b.example"}},
         "http://127.0.0.1:9"},
        {"set but empty", {{"TESSRA_API_BASE", ""}}, {{"TessraAPIBaseURL", "https://b.example"}}, ""},
        {"bundle text", {}, {{"TessraAPIBaseURL", "https://b.example"}}, "https://b.example"},
        {"bundle not text", {}, {{"TessraAPIBaseURL", 7}}, builtIn},
        {"nothing", {{"TESSRA_HOME", "/data"}}, nlohmann::json::object(), builtIn},
    };
    for (const Case& source : cases) {
        const RepositoryConfig repository = TessraAppModel::defaultRepository(source.environment, source.info);
        // Checked apart from the whole record so that a wrong address is reported by itself, with
        // the row's name.
        EXPECT_EQ(repository.location, source.location) << source.name;
        // Only the address depends on the sources. Id, name, kind, trust and the enabled flag are
        // the same in every row.
        EXPECT_EQ(repository, (RepositoryConfig{.id = "official",
                                                .name = "Tessra 官方仓库",
                                                .kind = RepositoryKind::http,
                                                .location = source.location,
                                                .trust = RepositoryTrust::developer,
                                                .enabled = true}))
            << source.name;
    }
}

TEST(BuiltinIcons, TheBundleHoldsAnImageForEveryBuiltin)
{
    const auto icons = TessraAppModel::loadBuiltinIcons(fs::path(TESSRA_BUNDLE_DIR) / "Contents" / "Resources");

    // An image that cannot be read is left out of the map without an error, so the loop below
    // would never notice it; this count does.
    ASSERT_EQ(icons.size(), TessraAppModel::builtinIconNames().size());
    for (const auto& [pluginID, bytes] : icons) {
        QImage image;
        // Naming the format makes Qt decode the bytes as PNG instead of guessing the format from
        // them.
        ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "PNG"))
            << pluginID;
        EXPECT_GE(image.width(), 128) << pluginID;
        EXPECT_EQ(image.width(), image.height()) << pluginID;
    }
}

// Spoils two images in two ways, one absent and one a folder, and expects the rest to load as
// usual.
TEST(BuiltinIcons, AMissingOrUnreadableImageLeavesItsPluginOut)
{
    TemporaryDirectory resources;
    const fs::path bundled = fs::path(TESSRA_BUNDLE_DIR) / "Contents" / "Resources";
    // The map goes from plug-in id to image name. The files are named after the image, while the
    // loaded icons are keyed by the id, which is why the checks below use ids.
    for (const auto& [pluginID, name] : TessraAppModel::builtinIconNames()) {
        // Not copied at all, so this image is the missing one.
        if (name == "BuiltinIcon-Launcher")
            continue;
        if (name == "BuiltinIcon-MultiApp")
            fs::create_directory(resources / (name + ".png")); // a folder where the image should be
        else
            fs::copy_file(bundled / (name + ".png"), resources / (name + ".png"));
    }

    const auto icons = TessraAppModel::loadBuiltinIcons(resources.path());

    // Two fewer than the full set: the one skipped and the one replaced by a folder.
    EXPECT_EQ(icons.size(), TessraAppModel::builtinIconNames().size() - 2);
    EXPECT_FALSE(icons.contains("cn.tessra.plugin.launchpad"));
    EXPECT_FALSE(icons.contains("cn.tessra.plugin.multiapp"));
    // A plug-in whose image was copied intact still has its icon, so one bad image does not end
    // the loading.
    EXPECT_TRUE(icons.contains("cn.tessra.plugin.systeminfo"));
}

using PermissionRowsTest = ModelTest;

TEST_F(PermissionRowsTest, EveryMissingIDGetsOneRow)
{
    // The installed and the published manifest give different reasons for the same permission, so
    // a row's reason shows which manifest it was taken from.
    local.publish(notesManifest("1.0.0", {filesRead("installed reason")}));
    TessraAppModel& model = start();
    installApproved(kNotesID);
    // Version 2.0.0 declares hosts before files. That order matters for the install rows of the
    // table below.
    local.publish(notesManifest("2.0.0", {hostsRead("resolved hosts"), filesRead("resolved files")}));
    // The refresh is forced so that the model sees 2.0.0, which was published after it started.
    ASSERT_TRUE(finishes([&](auto done) { model.refresh(true, std::move(done)); }));

    // The row expected for a known capability that no manifest at hand declares: its display name
    // stands in for the reason, and the risk comes from the capability itself.
    const auto bare = [](Capability capability) {
        return PluginPermissionDeclaration{.id = std::string(rawValue(capability)), .reason = displayName(capability),
                                           .risk = risk(capability)};
    };
    // An id that matches no capability still gets a row, with a fixed sentence as its reason and
    // the highest caution this test expects, high risk.
    const PluginPermissionDeclaration unknown{.id = "camera.use", .reason = "当前版本的 Tessra 不认识的权限",
                                              .risk = PermissionRisk::high};
    // The missing ids are the input and the rows the expected output, whose order counts.
    struct Case {
        std::string name;
        std::string pluginID;
        bool isUpdate;
        std::vector<std::string> missing;
        std::vector<PluginPermissionDeclaration> rows;
        std::string shownName;
    };
    const std::string notes(kNotesID);
    // An update looks at the installed manifest first: hosts and files are asked for, yet files
    // comes first with its installed reason, then hosts from 2.0.0. An install uses the resolved
    // manifest's order. Ids that no manifest declares follow in the order asked, so clipboard,
    // files, camera becomes files, clipboard, camera. A repeated id gives one row, and a plug-in
    // that cannot be resolved is shown by its id.
    const std::vector<Case> cases{
        {"update, installed manifest declares all", notes, true, {"files.user-selected.read"},
         {filesRead("installed reason")}, "Notes"},
        {"update, installed then resolved", notes, true, {"hosts.read", "files.user-selected.read"},
         {filesRead("installed reason"), hostsRead("resolved hosts")}, "Notes"},
        {"install, resolved manifest order", notes, false, {"hosts.read", "files.user-selected.read"},
         {hostsRead("resolved hosts"), filesRead("resolved files")}, "Notes"},
        {"declared ids, then bare ones", notes, false, {"clipboard.write", "files.user-selected.read", "camera.use"},
         {filesRead("resolved files"), bare(Capability::clipboardWrite), unknown}, "Notes"},
        {"repeated id", notes, false, {"hosts.read", "hosts.read"}, {hostsRead("resolved hosts")}, "Notes"},
        {"unresolvable plug-in", "cn.example.nowhere", false, {"hosts.read", "camera.use"},
         {bare(Capability::hostsRead), unknown}, "cn.example.nowhere"},
        {"nothing missing", notes, false, {}, {}, "Notes"},
    };
    for (const Case& request : cases) {
        // Starts empty for each row, so an answer to an earlier request cannot pass for this one.
        // The callback refers to this variable, so the loop must not go on before the answer has
        // arrived.
        std::optional<TessraAppModel::PermissionRequest> made;
        model.makePermissionRequest(request.pluginID, "2.0.0", request.missing, request.isUpdate,
                                    [&made](TessraAppModel::PermissionRequest result) { made = std::move(result); });
        ASSERT_TRUE(becomes([&] { return made.has_value(); })) << request.name;
        EXPECT_EQ(made->permissions, request.rows) << request.name;
        EXPECT_EQ(made->name, request.shownName) << request.name;
        EXPECT_EQ(made->pluginID, request.pluginID) << request.name;
        EXPECT_EQ(made->isUpdate, request.isUpdate) << request.name;
        // An update request carries no version even though "2.0.0" is passed in for every row; an
        // install request keeps it.
        EXPECT_EQ(made->version, request.isUpdate ? std::nullopt : std::optional<std::string>("2.0.0")) << request.name;
    }
}

TEST_F(PermissionRowsTest, EachRequestIsNew)
{
    TessraAppModel& model = start();
    std::vector<TessraAppModel::PermissionRequest> made;
    // Both requests are made before either answer is awaited, and the callbacks add to the same
    // vector.
    for (int round = 0; round < 2; ++round)
        model.makePermissionRequest("cn.example.nowhere", std::nullopt, {"hosts.read"}, false,
                                    [&made](TessraAppModel::PermissionRequest result) { made.push_back(std::move(result)); });
    ASSERT_TRUE(becomes([&] { return made.size() == 2; }));
    // The arguments are identical and so are the rows, so the id cannot be derived from the
    // content: it marks the request itself.
    EXPECT_NE(made[0].id, made[1].id);
    EXPECT_EQ(made[0].permissions, made[1].permissions);
}

} // namespace
} // namespace tessra::test
