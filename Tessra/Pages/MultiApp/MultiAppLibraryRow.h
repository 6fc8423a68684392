#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppCompatibilityReport.h"

namespace tessra {

/// One application of the library tab: its icon, name, version and instance count, its
/// bundle identifier, grade, recommended engine, sandbox and nested-component marks and
/// path, with the diagnose and create buttons.
class MultiAppLibraryRow final : public TessraGlassPanel {
    Q_OBJECT

public:
    explicit MultiAppLibraryRow(QWidget* parent = nullptr);

    /// Shows `application` with its `report` and `instanceCount`, rebuilt whole.
    void show(const MultiAppApplication& application, const MultiAppCompatibilityReport& report, int instanceCount);
    [[nodiscard]] const MultiAppApplication& application() const noexcept { return m_application; }

signals:
    void diagnoseRequested(const MultiAppApplication& application);
    void createRequested(const MultiAppApplication& application);

private:
    [[nodiscard]] QWidget* makeTexts(const MultiAppCompatibilityReport& report, int instanceCount);
    [[nodiscard]] QWidget* makeBadges(const MultiAppCompatibilityReport& report, QWidget* parent);

    MultiAppApplication m_application;
};

} // namespace tessra
