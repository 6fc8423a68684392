#pragma once

// The model of the manager, home and update page tests: the window harness's fake
// services under the model tests' probe, so a test can hold an operation at a gate
// (the plug-in stays busy), make a call fail, read each uninstall's purge flag, and
// offer a release of the program.
// Test programs that include this add tests/Tessra/Model/RecordingServices.cpp.

#include "Tessra/Model/TessraAppModel.h"

#include "tests/Tessra/Model/RecordingServices.h"
#include "tests/Tessra/WindowSupport/FakeServices.h"
#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace tessra::test {

/// Passes every plug-in call on to `inner` (the probe's recording services over the
/// fake ones), notes the purge flag of each uninstall, and stands in for the release
/// service: it offers the release the test sets, and each of its calls passes the
/// probe (so a test can hold it at a gate or make it fail). A download reports 0.999
/// before it reaches its gate, then returns an image path.
class PageServices final : public AppModelServices {
public:
    PageServices(std::unique_ptr<AppModelServices> inner, std::shared_ptr<ServiceProbe> probe)
        : m_inner(std::move(inner)), m_probe(std::move(probe))
    {
    }

    [[nodiscard]] std::vector<bool> purgeFlags() const
    {
        std::lock_guard lock(m_mutex);
        return m_purgeFlags;
    }
    /// The release the next check finds (none: no newer release).
    void offerRelease(std::optional<AppReleaseInfo> release)
    {
        std::lock_guard lock(m_mutex);
        m_release = std::move(release);
    }
    void setCompatible(bool compatible)
    {
        std::lock_guard lock(m_mutex);
        m_compatible = compatible;
    }

    [[nodiscard]] const PluginPaths& paths() const override { return m_inner->paths(); }
    [[nodiscard]] TessraServices* container() noexcept override { return nullptr; }
    [[nodiscard]] std::optional<RepositoryConfig> repository(std::string_view id) override { return m_inner->repository(id); }
    void addRepository(const RepositoryConfig& repository) override { m_inner->addRepository(repository); }
    void removeRepository(std::string_view id) override { m_inner->removeRepository(id); }
    [[nodiscard]] std::vector<PluginInstallation> installedPlugins() override { return m_inner->installedPlugins(); }
    [[nodiscard]] std::vector<NavigationEntry> navigationEntries() override { return m_inner->navigationEntries(); }
    [[nodiscard]] std::optional<AccountUser> currentUser() override { return m_inner->currentUser(); }
    void refreshAll() override { m_inner->refreshAll(); }
    [[nodiscard]] std::vector<CatalogPluginSource> allPlugins() override { return m_inner->allPlugins(); }
    [[nodiscard]] CatalogListing catalogListing() override { return m_inner->catalogListing(); }
    [[nodiscard]] std::vector<PluginUpdate> checkForUpdates() override { return m_inner->checkForUpdates(); }
    [[nodiscard]] std::optional<std::string> iconData(const CatalogPlugin& plugin,
                                                      const RepositoryConfig& repository) override
    {
        return m_inner->iconData(plugin, repository);
    }
    [[nodiscard]] std::vector<PluginPermissionDeclaration>
    resolvedPermissions(const std::string& pluginID, const std::optional<std::string>& version,
                        UpdateChannel channel) override
    {
        return m_inner->resolvedPermissions(pluginID, version, channel);
    }
    PluginInstallation installFromRepository(const std::string& pluginID, const std::optional<std::string>& version,
                                             UpdateChannel channel, bool confirm, const InstallProgressHandler& progress,
                                             const std::optional<std::string>& confirmedName) override
    {
        return m_inner->installFromRepository(pluginID, version, channel, confirm, progress, confirmedName);
    }
    PluginInstallation updateFromRepository(const std::string& pluginID, bool confirm,
                                            const InstallProgressHandler& progress) override
    {
        return m_inner->updateFromRepository(pluginID, confirm, progress);
    }
    void enable(const std::string& pluginID) override { m_inner->enable(pluginID); }
    void disable(const std::string& pluginID) override { m_inner->disable(pluginID); }
    PluginInstallation rollback(const std::string& pluginID) override { return m_inner->rollback(pluginID); }
    void uninstall(const std::string& pluginID, bool purgeData) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_purgeFlags.push_back(purgeData);
        }
        m_inner->uninstall(pluginID, purgeData);
    }
    void setUpdatePolicy(const std::string& pluginID, UpdatePolicy policy) override
    {
        m_inner->setUpdatePolicy(pluginID, policy);
    }

    [[nodiscard]] std::optional<AppReleaseInfo> checkForAppUpdate(const std::string&) override
    {
        m_probe->enter("checkForAppUpdate");
        std::lock_guard lock(m_mutex);
        return m_release;
    }
    [[nodiscard]] bool isAppUpdateCompatible(const AppReleaseInfo&) override
    {
        std::lock_guard lock(m_mutex);
        return m_compatible;
    }
    [[nodiscard]] std::filesystem::path downloadAppUpdate(const AppReleaseInfo&, const UpdateProgress& progress) override
    {
        progress(0.999);
        m_probe->enter("downloadAppUpdate");
        return paths().root() / "Tessra-update.zip";
    }
    [[nodiscard]] AppUpdateOutcome installAppUpdate(const std::filesystem::path& image, const AppReleaseInfo&) override
    {
        m_probe->enter("installAppUpdate");
        return AppUpdateOutcome::manualInstall(image);
    }

private:
    const std::unique_ptr<AppModelServices> m_inner;
    const std::shared_ptr<ServiceProbe> m_probe;
    mutable std::mutex m_mutex;
    std::vector<bool> m_purgeFlags;
    std::optional<AppReleaseInfo> m_release;
    bool m_compatible = true;
};

/// A window test whose model runs over fake services behind a probe.
class HeldModelTest : public WindowTest {
protected:
    ~HeldModelTest() override
    {
        probe->openAll();
        // The pages go before the model they point to.
        for (const QPointer<QWidget>& page : m_pages)
            delete page.data();
        if (model)
            handleEventsUntil([this] { return model->busy().empty() && !model->isRefreshing(); });
        model.reset();
    }

    /// Makes the model over fake services seeded by `seed`.
    TessraAppModel& start(const std::function<void(FakeServices&)>& seed = {})
    {
        model = std::make_unique<TessraAppModel>([&](const RepositoryConfig&) {
            auto inner = std::make_unique<FakeServices>(dataRoot());
            if (seed)
                seed(*inner);
            fake = inner.get();
            auto outer = std::make_unique<PageServices>(std::make_unique<RecordingServices>(std::move(inner), probe), probe);
            pageServices = outer.get();
            return std::unique_ptr<AppModelServices>(std::move(outer));
        });
        return *model;
    }

    /// Shows `page` in a window of its own; it is deleted before the model.
    QWidget& show(QWidget* page, QSize size = {1180, 760})
    {
        m_pages.emplace_back(page);
        return showInWindow(page, size);
    }

    /// Fills `market` and `updates` from the fake services, as the window's start-up does.
    void refresh()
    {
        bool done = false;
        model->refresh(false, [&] { done = true; });
        ASSERT_TRUE(handleEventsUntil([&] { return done; }));
    }

    /// Runs the model's check for a newer program release and waits for its end.
    void checkForAppUpdate()
    {
        bool done = false;
        model->checkForAppUpdate(false, [&] { done = true; });
        ASSERT_TRUE(handleEventsUntil([&] { return done; }));
    }

    /// Handles events until no operation runs.
    [[nodiscard]] bool settles()
    {
        return handleEventsUntil([this] { return model->busy().empty() && !model->isRefreshing(); });
    }

    /// The number of calls of `name` that reached the services.
    [[nodiscard]] int calls(const std::string& name) const { return probe->count(name); }

    /// The text of the toast on screen, or "" when none shows.
    [[nodiscard]] std::string toastText() const
    {
        const auto& toast = model->toasts().toast();
        return toast ? toast->text.toStdString() : std::string();
    }

    /// Clicks `button` with the mouse through Qt's event queue.
    static void click(QAbstractButton& button) { QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center()); }

    const std::shared_ptr<ServiceProbe> probe = std::make_shared<ServiceProbe>();
    std::unique_ptr<TessraAppModel> model;
    FakeServices* fake = nullptr;
    PageServices* pageServices = nullptr;

private:
    std::vector<QPointer<QWidget>> m_pages;
};

} // namespace tessra::test
