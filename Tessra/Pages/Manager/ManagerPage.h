#pragma once

#include "Tessra/Pages/Manager/UninstallDialog.h"
#include "TessraCore/Host/PluginInstallation.h"
#include "TessraCore/Host/PluginSource.h"
#include "TessraCore/Package/UpdatePolicy.h"
#include "TessraCore/Repository/PluginUpdate.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QScrollArea;

namespace tessra {

class ContentUnavailableView;
class LazyCardGrid;
class ManagerPluginCard;
class PageToolbar;
class PluginUpdatesPanel;
class TessraAppModel;

/// The manager page: the available updates above a grid of every installed plug-in,
/// where each can be switched on and off, updated, rolled back, given an update policy,
/// inspected in its log and uninstalled with or without its data. Everything shown
/// comes from the model and every change goes through its operations, which report
/// their own outcome as toasts. Built-in plug-ins can be neither switched off nor
/// uninstalled. Cards are made only as they come into view.
class ManagerPage final : public QWidget {
    Q_OBJECT

public:
    ManagerPage(TessraAppModel* model, QWidget* parent = nullptr);

    /// The label of an update policy.
    [[nodiscard]] static QString policyLabel(UpdatePolicy policy);
    /// The label of where a plug-in came from; a repository by the name the market shows
    /// for it (`repositoryName`), else by its id.
    [[nodiscard]] static QString sourceLabel(const PluginSource& source,
                                             const std::optional<std::string>& repositoryName = std::nullopt);
    /// The name of the repository `id` as the market's entries carry it; none when no entry does.
    [[nodiscard]] std::optional<std::string> repositoryName(const std::string& id) const;
    /// The plug-in's localised description for the user's languages, else the manifest's, else "".
    [[nodiscard]] static QString pluginDescription(const PluginInstallation& installation);
    /// The name an update row shows: the installed plug-in's, else the market entry's, else the id.
    [[nodiscard]] QString displayName(const PluginUpdate& update) const;

    /// The installation whose uninstall confirmation shows.
    [[nodiscard]] const std::optional<PluginInstallation>& pendingUninstall() const noexcept { return m_pendingUninstall; }
    /// The confirmation while it shows.
    [[nodiscard]] UninstallDialog* uninstallDialog() const noexcept { return m_uninstallDialog; }
    [[nodiscard]] LazyCardGrid* cardGrid() const noexcept { return m_grid; }
    /// The card of `pluginID` when it is built.
    [[nodiscard]] ManagerPluginCard* card(const std::string& pluginID) const;

private:
    [[nodiscard]] QWidget* makeContent();
    [[nodiscard]] QWidget* makeEmptyState();
    [[nodiscard]] QWidget* makeCard(int index, QWidget* parent);
    void refreshCard(QWidget* card, int index) const;
    void refreshUpdates();
    void refreshCards();
    void refreshSections();
    void askToUninstall(const PluginInstallation& installation);
    /// Ends the confirmation with `choice` (an `UninstallDialog::Choice`).
    void finishUninstall(int choice);

    TessraAppModel* const m_model;
    PageToolbar* m_toolbar = nullptr;
    QScrollArea* m_scroll = nullptr;
    PluginUpdatesPanel* m_updates = nullptr;
    LazyCardGrid* m_grid = nullptr;
    QWidget* m_empty = nullptr;
    std::optional<PluginInstallation> m_pendingUninstall;
    QPointer<UninstallDialog> m_uninstallDialog;
};

} // namespace tessra
