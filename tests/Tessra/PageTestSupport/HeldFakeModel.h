#pragma once

// The model of the manager, home and update page tests: the window harness's fake
// services under the model tests' probe, so a test can hold an operation at a gate
// (the plug-in stays busy), make a call fail, and read each uninstall's purge flag.
// Test programs that include this add tests/Tessra/Model/RecordingServices.cpp.

#include "Tessra/Model/TessraAppModel.h"

#include "tests/Tessra/Model/RecordingServices.h"
#include "tests/Tessra/WindowSupport/FakeServices.h"
#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>

#include <memory>
#include <mutex>
#include <vector>

namespace tessra::test {

/// Passes every call to the fake services and notes the purge flag of each uninstall.
class PurgeNotingServices final : public AppModelServices {
public:
    explicit PurgeNotingServices(std::unique_ptr<FakeServices> inner) : m_inner(std::move(inner)) {}

    [[nodiscard]] FakeServices& fake() const noexcept { return *m_inner; }
    [[nodiscard]] std::vector<bool> purgeFlags() const
    {
        std::lock_guard lock(m_mutex);
        return m_purgeFlags;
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
                                             UpdateChannel channel, bool confirm,
                                             const InstallProgressHandler& progress) override
    {
        return m_inner->installFromRepository(pluginID, version, channel, confirm, progress);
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

private:
    const std::unique_ptr<FakeServices> m_inner;
    mutable std::mutex m_mutex;
    std::vector<bool> m_purgeFlags;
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
            auto noting = std::make_unique<PurgeNotingServices>(std::move(inner));
            purges = noting.get();
            return std::make_unique<RecordingServices>(std::move(noting), probe);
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
    PurgeNotingServices* purges = nullptr;

private:
    std::vector<QPointer<QWidget>> m_pages;
};

} // namespace tessra::test
