#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"
#include "TessraCore/Update/AppReleaseInfo.h"
#include "TessraCore/Update/AppUpdatePhase.h"

namespace tessra {

class TessraGlassButton;
class TessraText;

/// The home page's notice of a newer release of the program: its version and build,
/// the first lines of its notes, and the button that opens the update sheet, disabled
/// while a check, download or installation runs.
class AppUpdateCard final : public TessraGlassPanel {
    Q_OBJECT

public:
    explicit AppUpdateCard(QWidget* parent = nullptr);

    void setRelease(const AppReleaseInfo& release, const AppUpdatePhase& phase);

    [[nodiscard]] TessraGlassButton* openButton() const noexcept { return m_open; }

signals:
    /// The user asked to see the update sheet.
    void openRequested();

private:
    TessraText* const m_detail;
    TessraText* const m_notes;
    TessraGlassButton* const m_open;
};

} // namespace tessra
