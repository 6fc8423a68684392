#pragma once

#include "Tessra/Model/TessraAppModel.h"

#include <QDialog>

namespace tessra {

/// The window-modal sheet in which the user installs a plug-in of the market, or opens
/// or updates it when it is installed. It holds nothing of its own: it is drawn anew
/// from the model whenever the market, the installed list, the updates, the busy set or
/// the icons change, so a refresh that lists the plug-in turns the waiting state into
/// the details. Its buttons hand the work to the model and close the sheet at once.
/// No button reacts to Return; Escape cancels. Closing clears the model's install
/// request only while it still is this sheet's.
class InstallSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 500;
    static constexpr int kActionMinimumWidth = 96;

    InstallSheet(TessraAppModel* model, TessraAppModel::InstallRequest request, QWidget* parent = nullptr);

    [[nodiscard]] const TessraAppModel::InstallRequest& request() const noexcept { return m_request; }

    void done(int result) override;

private:
    void rebuild();
    void rebuildContent();
    [[nodiscard]] QWidget* makeHeader(const std::optional<CatalogPluginSource>& entry,
                                      const std::optional<PluginInstallation>& installation);
    [[nodiscard]] QWidget* makeDetails(const CatalogPluginSource& entry, const CatalogVersion& version);
    [[nodiscard]] QWidget* makePermissions(const std::vector<PluginPermissionDeclaration>& permissions);
    [[nodiscard]] QWidget* makeWaiting();
    [[nodiscard]] QWidget* makeButtons(const std::optional<CatalogPluginSource>& entry,
                                       const std::optional<PluginInstallation>& installation);

    TessraAppModel* const m_model;
    const TessraAppModel::InstallRequest m_request;
    QWidget* m_content = nullptr;
};

} // namespace tessra
