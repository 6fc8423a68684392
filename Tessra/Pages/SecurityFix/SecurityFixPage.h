#pragma once

#include "Tessra/Pages/SecurityFix/SecurityFixCalls.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <filesystem>
#include <optional>

class QAbstractButton;
class QMimeData;

namespace tessra {

class PageToolbar;
class SecurityFixAppRow;
class SecurityFixDropArea;
class TessraAppModel;
class TessraCallout;
class TessraGlassCapsule;
class TessraProgressSpinner;
class TessraSymbolView;
class TessraText;
class TessraToastCenter;

/// The security fix plug-in's page: whether applications from any source may open, with
/// buttons to allow that or turn the system's check back on, and the removal of the
/// quarantine mark from an application dropped on the page or chosen. The service calls
/// that run system tools run on the worker pool; the status is read each time the page
/// is shown and after every change attempt.
class SecurityFixPage final : public QWidget {
    Q_OBJECT

public:
    /// `toolbar` receives the page's refresh button; without one the page makes its own.
    SecurityFixPage(TessraAppModel* model, PageToolbar* toolbar, SecurityFixCalls calls = SecurityFixCalls::standard(),
                    QWidget* parent = nullptr);

    /// Reads the any-source state; the last read to finish wins.
    void refreshStatus();
    /// Turns the check off (`enabled` true: any source) or on again.
    void setAnySource(bool enabled);
    /// Removes the quarantine mark from the selected application.
    void repairSelected();
    /// Asks for an application through the chooser.
    void chooseApplication();
    /// Takes the first URL of a drop when it is an application; false without URLs.
    bool acceptDrop(const QMimeData& dropped);

    [[nodiscard]] const std::optional<bool>& anySourceEnabled() const noexcept { return m_anySourceEnabled; }
    [[nodiscard]] bool isBusy() const noexcept { return m_isBusy; }
    [[nodiscard]] const std::optional<std::filesystem::path>& selectedApp() const noexcept { return m_selectedApp; }
    /// `path` with a trailing "/" dropped, when it names an application: its extension
    /// is exactly "app".
    [[nodiscard]] static std::optional<std::filesystem::path> applicationPath(std::filesystem::path path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] QWidget* makeStatusCard();
    [[nodiscard]] QWidget* makeAnySourceCard();
    [[nodiscard]] QWidget* makeRepairCard();
    void addToolbarButton(PageToolbar& toolbar);
    void anySourceFinished(bool enabled, std::exception_ptr failure);
    void repairFinished(const std::filesystem::path& path, std::exception_ptr failure);
    void select(std::optional<std::filesystem::path> path);
    void setBusy(bool busy);
    /// Shows the status, busy state and selection in the widgets.
    void refresh();

    QPointer<TessraToastCenter> m_toasts;
    const SecurityFixCalls m_calls;

    std::optional<bool> m_anySourceEnabled;
    bool m_isBusy = false;
    std::optional<std::filesystem::path> m_selectedApp;

    QAbstractButton* m_refresh = nullptr;
    TessraSymbolView* m_lock = nullptr;
    TessraText* m_statusText = nullptr;
    TessraProgressSpinner* m_spinner = nullptr;
    TessraGlassCapsule* m_badge = nullptr;
    TessraText* m_badgeText = nullptr;
    TessraCallout* m_callout = nullptr;
    TessraSymbolView* m_calloutSymbol = nullptr;
    TessraText* m_calloutText = nullptr;
    QAbstractButton* m_enable = nullptr;
    QAbstractButton* m_disable = nullptr;
    SecurityFixDropArea* m_dropArea = nullptr;
    SecurityFixAppRow* m_appRow = nullptr;
    QWidget* m_rowSpace = nullptr;
    QAbstractButton* m_repair = nullptr;
};

} // namespace tessra
