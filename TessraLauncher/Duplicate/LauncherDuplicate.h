#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppCompatibilityReport.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppEngine.h"
#include "TessraLauncher/Model/LauncherItem.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tessra {

class LauncherDuplicateSheet;
class LauncherView;

/// The duplicate sheet's state: the application to copy, the instance's name, the engine,
/// the analysis and a custom icon. Opening shows the sheet and starts the analysis, whose
/// result applies only while the sheet is still open for the same item; creating closes
/// the sheet and makes the instance on the pool, reporting a failure as a toast. Main thread.
class LauncherDuplicate final : public QObject {
    Q_OBJECT

public:
    static constexpr double kErrorToastSeconds = 4.0;

    using Completion = std::function<void(std::optional<MultiAppCompatibilityReport>)>;
    /// Analyses the item's application in the background and calls back here.
    using Analysis = std::function<void(const LauncherItem& item, Completion completion)>;
    /// Asks the user for a picture; none when the choice was cancelled.
    using IconChooser = std::function<std::optional<std::filesystem::path>(QWidget* parent)>;

    explicit LauncherDuplicate(LauncherView& view);
    ~LauncherDuplicate() override;

    /// The engines the sheet offers for `report`: its supported ones with `native` and
    /// `profile` as `isolated`, `virtualized` and repeats left out; `isolated` and `clone`
    /// without a report or when nothing is left.
    [[nodiscard]] static std::vector<MultiAppEngine> engineOptions(const std::optional<MultiAppCompatibilityReport>& report);
    /// The report's recommendation, `native` and `profile` as `isolated`; none without a report.
    [[nodiscard]] static std::optional<MultiAppEngine> recommendedEngine(const std::optional<MultiAppCompatibilityReport>& report);
    /// Qt's file dialog for one PNG, JPEG, TIFF or ICNS file.
    [[nodiscard]] static std::optional<std::filesystem::path> chooseWithFileDialog(QWidget* parent);

    /// The application being duplicated; the sheet shows exactly while it is set.
    [[nodiscard]] const std::optional<LauncherItem>& target() const noexcept { return m_target; }
    [[nodiscard]] const QString& name() const noexcept { return m_name; }
    [[nodiscard]] MultiAppEngine engine() const noexcept { return m_engine; }
    [[nodiscard]] const std::optional<MultiAppCompatibilityReport>& report() const noexcept { return m_report; }
    [[nodiscard]] bool isAnalyzing() const noexcept { return m_isAnalyzing; }
    [[nodiscard]] const std::optional<std::filesystem::path>& iconURL() const noexcept { return m_iconURL; }
    /// Create may be pressed: the name is more than spaces and tabs and the analysis is done.
    [[nodiscard]] bool canCreate() const;
    /// The caption under the engine choice.
    [[nodiscard]] QString engineCaption() const;
    [[nodiscard]] LauncherDuplicateSheet* sheet() const noexcept;

    /// Opens the sheet for `item` with the suggested name and starts the analysis.
    void begin(const LauncherItem& item);
    /// Closes the sheet; nothing that runs is stopped.
    void close();
    void setName(const QString& name);
    void setEngine(MultiAppEngine engine);
    /// Runs the chooser; a cancelled choice keeps the icon chosen before.
    void chooseIcon();
    void restoreDefaultIcon();
    /// Closes the sheet and, for an application while no creation runs, creates the instance.
    void create();

    void setAnalysis(Analysis analysis);
    void setIconChooser(IconChooser chooser);

signals:
    /// Any of the sheet's values changed.
    void changed();

private:
    void applyAnalysis(const std::string& itemID, std::optional<MultiAppCompatibilityReport> report);

    LauncherView& m_view;
    Analysis m_analysis;
    IconChooser m_chooser = &LauncherDuplicate::chooseWithFileDialog;
    std::optional<LauncherItem> m_target;
    QString m_name;
    MultiAppEngine m_engine = MultiAppEngine::isolated;
    std::optional<MultiAppCompatibilityReport> m_report;
    bool m_isAnalyzing = false;
    std::optional<std::filesystem::path> m_iconURL;
    QPointer<LauncherDuplicateSheet> m_sheet;
};

} // namespace tessra
