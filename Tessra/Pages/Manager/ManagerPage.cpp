#include "Tessra/Pages/Manager/ManagerPage.h"

#include "InterfaceKit/TessraUICore/TessraGlassActionButton.h"
#include "Platform/PreferredLanguages.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/ContentUnavailableView.h"
#include "Tessra/Pages/Common/PageText.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/Manager/LazyCardGrid.h"
#include "Tessra/Pages/Manager/ManagerPluginCard.h"
#include "Tessra/Pages/Manager/ModelIcons.h"
#include "Tessra/Pages/Manager/PluginPageParts.h"
#include "Tessra/Pages/Manager/PluginUpdatesPanel.h"
#include "Tessra/Pages/Manager/UninstallDialog.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tessra {

using PageText::localized;
using PageText::utf8;
namespace {

using PageRules::kPagePadding;
constexpr int kSectionSpacing = 16;
constexpr int kUpdatesPadding = 14;
constexpr int kEmptyStateHeight = 260;

} // namespace

ManagerPage::ManagerPage(TessraAppModel* model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("managerPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolbar = new PageToolbar(localized("manager.title"), this);
    m_toolbar->addTrailing(PluginPageParts::makeUpdateAllButton(*m_model, m_toolbar));
    layout->addWidget(m_toolbar);

    m_scroll = PluginPageParts::makeScrollArea(makeContent(), this);
    m_scroll->setObjectName(QStringLiteral("managerScroll"));
    m_grid->followScrollArea(m_scroll);
    layout->addWidget(m_scroll, 1);

    connect(m_model, &TessraAppModel::installedChanged, this, [this] {
        refreshCards();
        refreshUpdates();
        refreshSections();
    });
    connect(m_model, &TessraAppModel::updatesChanged, this, [this] {
        refreshUpdates();
        refreshSections();
    });
    connect(m_model, &TessraAppModel::busyChanged, this, [this] {
        refreshCards();
        refreshUpdates();
    });
    connect(m_model, &TessraAppModel::progressChanged, this, &ManagerPage::refreshCards);
    connect(m_model, &TessraAppModel::iconsChanged, this, [this] {
        refreshCards();
        refreshUpdates();
    });
    connect(m_model, &TessraAppModel::marketChanged, this, &ManagerPage::refreshUpdates);

    refreshCards();
    refreshUpdates();
    refreshSections();
}

QWidget* ManagerPage::makeContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("managerContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kPagePadding, kPagePadding, kPagePadding, kPagePadding);
    column->setSpacing(kSectionSpacing);

    m_updates = new PluginUpdatesPanel(kUpdatesPadding, content);
    connect(m_updates, &PluginUpdatesPanel::updateRequested, this,
            [this](const QString& pluginID) { m_model->update(pluginID.toStdString(), false); });
    column->addWidget(m_updates);

    m_grid = new LazyCardGrid(
        {}, [this](int index, QWidget* parent) { return makeCard(index, parent); },
        [this](QWidget* card, int index) { refreshCard(card, index); }, content);
    m_grid->setObjectName(QStringLiteral("cardGrid"));
    column->addWidget(m_grid);

    m_empty = makeEmptyState();
    m_empty->setParent(content);
    column->addWidget(m_empty);
    column->addStretch(1);
    return content;
}

QWidget* ManagerPage::makeEmptyState()
{
    QWidget* empty = PluginPageParts::makeMarketEmptyState(*m_model, "manager.empty.title", QStringLiteral("square.grid.2x2"),
                                                           "manager.empty.description", "manager.empty.action",
                                                           kEmptyStateHeight, nullptr);
    empty->setObjectName(QStringLiteral("managerEmpty"));
    return empty;
}

QWidget* ManagerPage::makeCard(int index, QWidget* parent)
{
    auto* card = new ManagerPluginCard(parent);
    // Each action goes to the model with the record the card shows at that moment.
    connect(card, &ManagerPluginCard::enableClicked, this,
            [this, card](bool enabled) { m_model->setEnabled(card->installation(), enabled); });
    connect(card, &ManagerPluginCard::checkUpdateRequested, this, [this, card] { m_model->update(card->installation()); });
    connect(card, &ManagerPluginCard::rollbackRequested, this, [this, card] { m_model->rollback(card->installation()); });
    connect(card, &ManagerPluginCard::updatePolicyChosen, this, [this, card](int policy) {
        m_model->setUpdatePolicy(static_cast<UpdatePolicy>(policy), card->installation());
    });
    connect(card, &ManagerPluginCard::viewLogsRequested, this, [this, card] { m_model->setLogPlugin(card->installation()); });
    connect(card, &ManagerPluginCard::uninstallRequested, this, [this, card] { askToUninstall(card->installation()); });
    refreshCard(card, index);
    return card;
}

void ManagerPage::refreshCard(QWidget* card, int index) const
{
    const std::vector<PluginInstallation>& installed = m_model->installed();
    if (index < 0 || index >= static_cast<int>(installed.size()))
        return;
    const PluginInstallation& record = installed[static_cast<std::size_t>(index)];
    const std::optional<std::string> repository = record.source.repositoryID();
    ManagerPluginCard::Content content{.installation = record,
                                       .iconData = modelIconData(*m_model, record.id()),
                                       .description = pluginDescription(record),
                                       .source = sourceLabel(record.source, repository ? repositoryName(*repository)
                                                                                       : std::nullopt),
                                       .busy = m_model->busy().contains(record.id()),
                                       .progress = std::nullopt};
    if (const auto progress = m_model->progress().find(record.id()); progress != m_model->progress().end())
        content.progress = utf8(progress->second);
    static_cast<ManagerPluginCard*>(card)->setContent(content);
}

void ManagerPage::refreshCards()
{
    m_grid->setCount(static_cast<int>(m_model->installed().size()));
}

void ManagerPage::refreshUpdates()
{
    const std::vector<PluginUpdate>& updates = m_model->updates();
    std::vector<PluginUpdateRow::Content> rows;
    rows.reserve(updates.size());
    const bool anyBusy = !m_model->busy().empty();
    for (const PluginUpdate& update : updates) {
        rows.push_back({.update = update,
                        .name = displayName(update),
                        .iconData = modelIconData(*m_model, update.id),
                        .busy = m_model->busy().contains(update.id),
                        .anyBusy = anyBusy,
                        .offersButton = true});
    }
    m_updates->setContent(
        PageText::formatted("manager.updates.available", {static_cast<std::int64_t>(updates.size())}), rows);
}

void ManagerPage::refreshSections()
{
    m_updates->setVisible(!m_model->updates().empty());
    const bool hasPlugins = !m_model->installed().empty();
    m_grid->setVisible(hasPlugins);
    m_empty->setVisible(!hasPlugins);
}

ManagerPluginCard* ManagerPage::card(const std::string& pluginID) const
{
    const std::vector<PluginInstallation>& installed = m_model->installed();
    const auto found = std::ranges::find_if(installed, [&](const auto& record) { return record.id() == pluginID; });
    if (found == installed.end())
        return nullptr;
    return static_cast<ManagerPluginCard*>(m_grid->cardAt(static_cast<int>(found - installed.begin())));
}

void ManagerPage::askToUninstall(const PluginInstallation& installation)
{
    if (m_uninstallDialog)
        m_uninstallDialog->deleteLater();
    m_pendingUninstall = installation;
    auto* dialog = new UninstallDialog(utf8(installation.name()), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, dialog](int choice) {
        if (dialog == m_uninstallDialog)
            finishUninstall(choice);
    });
    m_uninstallDialog = dialog;
    dialog->open();
}

void ManagerPage::finishUninstall(int choice)
{
    // The pending record is cleared before the model is called: the call may change the list.
    const std::optional<PluginInstallation> pending = std::exchange(m_pendingUninstall, std::nullopt);
    m_uninstallDialog = nullptr;
    if (!pending || (choice != UninstallDialog::keepData && choice != UninstallDialog::purgeData))
        return;
    m_model->uninstall(*pending, choice == UninstallDialog::purgeData);
}

QString ManagerPage::policyLabel(UpdatePolicy policy)
{
    switch (policy) {
    case UpdatePolicy::automatic:
        return localized("manager.policy.automatic");
    case UpdatePolicy::prompt:
        return localized("manager.policy.prompt");
    case UpdatePolicy::manual:
        return localized("manager.policy.manual");
    case UpdatePolicy::pinned:
        return localized("manager.policy.pinned");
    }
    return {};
}

QString ManagerPage::sourceLabel(const PluginSource& source, const std::optional<std::string>& repositoryName)
{
    switch (source.kind()) {
    case PluginSource::Kind::builtin:
        return localized("source.builtin");
    case PluginSource::Kind::localDev:
        return localized("source.localDev");
    case PluginSource::Kind::repository:
        return PageText::formatted("source.repository",
                                   {L10n::isolated(repositoryName.value_or(source.repositoryID().value_or("")))});
    }
    return {};
}

std::optional<std::string> ManagerPage::repositoryName(const std::string& id) const
{
    for (const CatalogPluginSource& entry : m_model->market())
        if (entry.repository.id == id)
            return entry.repository.name;
    return std::nullopt;
}

QString ManagerPage::pluginDescription(const PluginInstallation& installation)
{
    const std::optional<PluginLocalizedMetadata> metadata =
        PluginLocalizationStore::shared().metadata(installation.id(), PreferredLanguages::current());
    if (metadata && metadata->description)
        return utf8(*metadata->description);
    if (installation.manifest.description)
        return utf8(*installation.manifest.description);
    return {};
}

QString ManagerPage::displayName(const PluginUpdate& update) const
{
    if (const std::optional<PluginInstallation> record = m_model->installation(update.id))
        return utf8(record->name());
    if (const std::optional<CatalogPluginSource> entry = m_model->marketEntry(update.id))
        return utf8(entry->plugin.name);
    return utf8(update.id);
}

} // namespace tessra
