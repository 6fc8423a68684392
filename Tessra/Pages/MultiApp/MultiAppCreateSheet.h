#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppEngine.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppSigningPlan.h"
#include "TessraCore/Foundation/Uuid.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace tessra {

class MultiAppService;
class TessraCallout;
class TessraGlassButton;
class TessraGlassSegmentedControl;
class TessraGlassTextField;
class TessraProgressSpinner;
class TessraText;

/// The window-modal sheet in which the user turns one application into a new instance:
/// its name, an icon of its own, the engine among those the analyzer allows, the clone's
/// new identity and signing, and the analyzer's warnings. Create (Return) makes the
/// instance on the pool; Cancel (Escape) closes the sheet and never stops a create under
/// way. A failure stays in the sheet as a red line with every input kept.
///
/// Background work reports through `context` (the page), so a create that ends after the
/// sheet closed still reaches the page through `onCreated`; the sheet itself is touched
/// only while it is there.
class MultiAppCreateSheet final : public QDialog {
    Q_OBJECT

public:
    /// Asks the user for a picture; none when the choice was cancelled.
    using IconChooser = std::function<std::optional<std::filesystem::path>(QWidget* parent)>;

    static constexpr int kWidth = 560;

    MultiAppCreateSheet(MultiAppApplication application, std::shared_ptr<MultiAppService> service,
                        MultiAppEngine initialEngine, QObject* context, std::function<void()> onCreated,
                        QWidget* parent = nullptr);
    ~MultiAppCreateSheet() override;

    /// Qt's file dialog for one PNG, JPEG, TIFF or ICNS file.
    [[nodiscard]] static std::optional<std::filesystem::path> chooseWithFileDialog(QWidget* parent);

    [[nodiscard]] const QString& name() const noexcept { return m_name; }
    [[nodiscard]] MultiAppEngine engine() const noexcept { return m_engine; }
    [[nodiscard]] bool isWorking() const noexcept { return m_isWorking; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const noexcept { return m_errorMessage; }
    [[nodiscard]] const Uuid& instanceID() const noexcept { return m_instanceID; }
    [[nodiscard]] const std::optional<MultiAppSigningPlan>& identityPlan() const noexcept { return m_identityPlan; }
    [[nodiscard]] const std::optional<std::filesystem::path>& iconPath() const noexcept { return m_iconPath; }
    /// Whether the previews show the chosen file's own picture.
    [[nodiscard]] bool showsChosenIcon() const noexcept { return !m_iconImage.isNull(); }
    /// The analyzer's engines for the application, `virtualized` left out, asked now.
    [[nodiscard]] std::vector<MultiAppEngine> availableEngines() const;
    /// Whether Create may be pressed now.
    [[nodiscard]] bool canCreate() const;

    void setIconChooser(IconChooser chooser);
    void setEngine(MultiAppEngine engine);
    void chooseIcon();
    void restoreDefaultIcon();
    void create();

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] QWidget* makeHeader();
    [[nodiscard]] QWidget* makeSettings();
    [[nodiscard]] QWidget* makeNameBlock();
    [[nodiscard]] QWidget* makeIconBlock();
    [[nodiscard]] QWidget* makeEngineBlock();
    [[nodiscard]] QWidget* makeIdentityCallout();
    [[nodiscard]] QWidget* makeWarningsCallout();
    [[nodiscard]] QWidget* makeBottomBar();

    /// Shows the state: everything derived from the analyzer is asked again.
    void refresh();
    void refreshEngines(const std::vector<MultiAppEngine>& engines);
    void refreshIdentity();
    void refreshWarnings();
    void refreshIcons();
    void startSigningPlan();
    void setIconPath(std::optional<std::filesystem::path> path);

    const MultiAppApplication m_application;
    const std::shared_ptr<MultiAppService> m_service;
    const QPointer<QObject> m_context;
    const std::function<void()> m_onCreated;
    IconChooser m_chooser;

    QString m_name;
    MultiAppEngine m_engine;
    bool m_isWorking = false;
    std::optional<QString> m_errorMessage;
    const Uuid m_instanceID = Uuid::random();
    std::optional<MultiAppSigningPlan> m_identityPlan;
    std::optional<std::filesystem::path> m_iconPath;
    /// The chosen file's picture; null while none is chosen or it cannot be shown.
    QImage m_iconImage;
    /// The newest signing-plan and icon requests; an older one's answer is dropped.
    std::uint64_t m_planRequest = 0;
    std::uint64_t m_iconRequest = 0;
    bool m_shownOnce = false;
    std::vector<MultiAppEngine> m_shownEngines;

    QLabel* m_headerIcon = nullptr;
    QLabel* m_rowIcon = nullptr;
    TessraGlassTextField* m_nameField = nullptr;
    TessraGlassButton* m_restoreDefault = nullptr;
    QVBoxLayout* m_engineColumn = nullptr;
    TessraGlassSegmentedControl* m_enginePicker = nullptr;
    TessraText* m_engineDescription = nullptr;
    TessraText* m_noEngine = nullptr;
    TessraCallout* m_identity = nullptr;
    TessraText* m_instanceBundleID = nullptr;
    TessraText* m_signing = nullptr;
    TessraCallout* m_warnings = nullptr;
    QVBoxLayout* m_warningLines = nullptr;
    TessraText* m_error = nullptr;
    TessraProgressSpinner* m_spinner = nullptr;
    TessraGlassButton* m_createButton = nullptr;
};

} // namespace tessra
