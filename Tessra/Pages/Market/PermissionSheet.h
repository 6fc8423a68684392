#pragma once

#include "Tessra/Model/TessraAppModel.h"

#include <QDialog>

namespace tessra {

/// The window-modal sheet in which the user grants the capabilities an install or
/// update still needs. Grant (Return) hands the request back to the model, which runs
/// the same install or update again with approval; Cancel (Escape) records nothing.
/// Closing clears the model's permission request only while it still is this sheet's.
class PermissionSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 480;

    PermissionSheet(TessraAppModel* model, TessraAppModel::PermissionRequest request, QWidget* parent = nullptr);

    [[nodiscard]] const TessraAppModel::PermissionRequest& request() const noexcept { return m_request; }

    void done(int result) override;

private:
    void grant();
    [[nodiscard]] QWidget* makeHeader();
    [[nodiscard]] QWidget* makeRow(const PluginPermissionDeclaration& declaration);
    [[nodiscard]] QWidget* makeButtons();

    TessraAppModel* const m_model;
    const TessraAppModel::PermissionRequest m_request;
};

} // namespace tessra
