#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"
#include "TessraCore/Package/PermissionRisk.h"

namespace tessra {

class TessraText;

/// The small capsule that names a capability's risk, in the risk's colour on glass tinted with it.
class RiskBadge final : public TessraGlassPanel {
    Q_OBJECT

public:
    explicit RiskBadge(PermissionRisk risk, QWidget* parent = nullptr);

    [[nodiscard]] PermissionRisk risk() const noexcept { return m_risk; }
    /// The colour of `risk` in the current scheme: green, orange or red.
    [[nodiscard]] static QColor color(PermissionRisk risk);
    /// The host table key of `risk`'s name.
    [[nodiscard]] static const char* textKey(PermissionRisk risk) noexcept;
    /// A badge for `risk` at the left of a cell as wide as the widest badge, so the texts
    /// beside a column of badges line up whatever the risks' names are.
    [[nodiscard]] static QWidget* inColumn(PermissionRisk risk);

private:
    PermissionRisk m_risk;
    TessraText* const m_label;
};

} // namespace tessra
