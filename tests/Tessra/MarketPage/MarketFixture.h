#pragma once

#include "Tessra/Model/ContainerServices.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Market/InstallSheet.h"
#include "Tessra/Pages/Market/MarketPluginView.h"
#include "Tessra/Pages/Market/PermissionSheet.h"
#include "TessraCore/Repository/RepositoryConfigStore.h"

#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Tessra/Model/RecordingServices.h"
#include "tests/Tessra/WindowSupport/WindowHarness.h"
#include "tests/TessraCore/Services/RepositoryFixture.h"
#include "tests/TessraCore/Services/TestRepository.h"

#include <QAbstractButton>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

namespace tessra::test {

/// A capability declaration with its own risk.
inline PluginPermissionDeclaration declaration(const std::string& id, PermissionRisk risk, std::string reason = "why")
{
    return {.id = id, .reason = std::move(reason), .risk = risk};
}

/// A ui-schema plug-in of the test repositories declaring `permissions`.
inline PluginManifest marketManifest(const std::string& id, const std::string& name,
                                     std::vector<PluginPermissionDeclaration> permissions = {},
                                     const std::string& version = "1.0.0")
{
    PluginManifest manifest = uiSchemaManifest(id, name, version);
    manifest.permissions = std::move(permissions);
    return manifest;
}

/// Opens the model's sheets as the window's root view does: a sheet for each new
/// request, the one shown before closed.
class SheetPresenter final : public QObject {
public:
    SheetPresenter(TessraAppModel& model, QWidget& window) : m_model(model), m_window(window)
    {
        connect(&model, &TessraAppModel::installRequestChanged, this, [this] {
            replace(m_install, m_model.installRequest() ? new InstallSheet(&m_model, *m_model.installRequest(), &m_window)
                                                        : nullptr);
        });
        connect(&model, &TessraAppModel::permissionRequestChanged, this, [this] {
            replace(m_permission, m_model.permissionRequest()
                                      ? new PermissionSheet(&m_model, *m_model.permissionRequest(), &m_window)
                                      : nullptr);
        });
    }

    [[nodiscard]] InstallSheet* installSheet() const { return visible(m_install); }
    [[nodiscard]] PermissionSheet* permissionSheet() const { return visible(m_permission); }

private:
    template <class Sheet>
    static Sheet* visible(const QPointer<Sheet>& sheet)
    {
        return sheet && sheet->isVisible() ? sheet.data() : nullptr;
    }

    template <class Sheet>
    void replace(QPointer<Sheet>& shown, Sheet* next)
    {
        if (shown && shown != next) {
            if (shown->isVisible())
                shown->reject();
            shown->deleteLater();
        }
        shown = next;
        if (next) {
            next->setAttribute(Qt::WA_DeleteOnClose);
            next->open();
        }
    }

    TessraAppModel& m_model;
    QWidget& m_window;
    QPointer<InstallSheet> m_install;
    QPointer<PermissionSheet> m_permission;
};

/// The program's model over the real container, on the test's data root, with a local
/// repository the test publishes into (and the default repository on the loopback
/// interface). Every container call passes a probe whose gates hold a call.
class MarketWindowTest : public WindowTest {
protected:
    ~MarketWindowTest() override
    {
        probe->openAll();
        if (appModel) {
            EXPECT_TRUE(handleEventsUntil([this] { return appModel->busy().empty() && !appModel->isRefreshing(); }));
        }
    }

    /// Makes the model and fills its market from the repositories.
    TessraAppModel& startModel()
    {
        RepositoryConfigStore(PluginPaths(dataRoot()), {}).save({local.config()});
        appModel = std::make_unique<TessraAppModel>([this](const RepositoryConfig& defaultRepository) {
            return std::make_unique<RecordingServices>(ContainerServices::start(defaultRepository), probe);
        });
        EXPECT_TRUE(refreshed());
        return *appModel;
    }

    /// Refreshes every catalogue and waits for the end.
    [[nodiscard]] bool refreshed()
    {
        bool done = false;
        appModel->refresh(true, [&done] { done = true; });
        return handleEventsUntil([&done] { return done; });
    }

    [[nodiscard]] bool settled()
    {
        return handleEventsUntil([this] { return appModel->busy().empty() && !appModel->isRefreshing(); });
    }

    TestRepository official{TestRepository::Kind::http};
    TestRepository local{TestRepository::Kind::local};
    ScopedEnvironmentVariable apiBase{"TESSRA_API_BASE", official.config().location};
    const std::shared_ptr<ServiceProbe> probe = std::make_shared<ServiceProbe>();
    std::unique_ptr<TessraAppModel> appModel;
};

/// A compatible update of `id` from 1.0.0 to 2.0.0.
inline PluginUpdate updateOf(const std::string& id)
{
    return PluginUpdate{.id = id,
                        .currentVersion = "1.0.0",
                        .latestVersion = "2.0.0",
                        .releaseNotes = std::nullopt,
                        .mandatory = false,
                        .compatible = true,
                        .reason = std::nullopt};
}

/// The entry widget of `pluginID` among the built ones under `root`; null when none is.
inline MarketPluginView* entryOf(QWidget& root, const std::string& pluginID)
{
    for (MarketPluginView* entry : root.findChildren<MarketPluginView*>()) {
        if (entry->isVisible() && entry->source().id() == pluginID)
            return entry;
    }
    return nullptr;
}

/// The visible button named `name` under `root`; null when none is.
inline QAbstractButton* buttonOf(QWidget& root, const QString& name)
{
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>(name)) {
        if (button->isVisible())
            return button;
    }
    return nullptr;
}

} // namespace tessra::test
