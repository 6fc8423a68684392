#pragma once

#include "TessraCore/Package/PluginPermissionDeclaration.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace tessra {

class TessraGlassButton;

/// The orange card above the multi-app page's tabs that lists the permissions its
/// plug-in still waits for, one row per declaration in the given order, with the
/// button that grants them. It shows what it is given; the page decides.
class MultiAppPermissionBanner final : public QWidget {
    Q_OBJECT

public:
    explicit MultiAppPermissionBanner(QWidget* parent = nullptr);

    /// Rebuilds the rows when the list differs from the one shown.
    void setDeclarations(const std::vector<PluginPermissionDeclaration>& declarations);
    [[nodiscard]] const std::vector<PluginPermissionDeclaration>& declarations() const noexcept { return m_declarations; }
    [[nodiscard]] TessraGlassButton* grantButton() const noexcept { return m_grant; }

signals:
    void grantRequested();

private:
    [[nodiscard]] QWidget* makeRow(const PluginPermissionDeclaration& declaration, QWidget* parent) const;

    QVBoxLayout* const m_rows;
    TessraGlassButton* const m_grant;
    std::vector<PluginPermissionDeclaration> m_declarations;
};

} // namespace tessra
