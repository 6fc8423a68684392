#include "TessraLauncher/Duplicate/LauncherDuplicate.h"

#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraCore/Package/PluginText.h"
#include "TessraLauncher/Duplicate/LauncherDuplicateSheet.h"
#include "TessraLauncher/Model/LauncherItemOperations.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/View/LauncherView.h"

#include <QFileDialog>

#include <algorithm>

namespace tessra {
namespace {

QString text(const char* key)
{
    return QString::fromStdString(PluginText::string(key, LauncherPlugin::pluginID));
}

/// `native` and `profile` start the original with a data folder of their own, as `isolated` does.
MultiAppEngine offered(MultiAppEngine engine)
{
    return engine == MultiAppEngine::native || engine == MultiAppEngine::profile ? MultiAppEngine::isolated : engine;
}

bool isBlank(const QString& name)
{
    return std::ranges::all_of(name, [](QChar c) { return c == u' ' || c == u'\t'; });
}

} // namespace

LauncherDuplicate::LauncherDuplicate(LauncherView& view)
    : QObject(&view)
    , m_view(view)
    , m_analysis([model = &view.model()](const LauncherItem& item, Completion completion) {
        LauncherItemOperations::loadCompatibilityReport(*model, item, std::move(completion));
    })
{
}

LauncherDuplicate::~LauncherDuplicate()
{
    delete m_sheet.data();
}

std::vector<MultiAppEngine> LauncherDuplicate::engineOptions(const std::optional<MultiAppCompatibilityReport>& report)
{
    std::vector<MultiAppEngine> options;
    if (report) {
        for (const MultiAppEngine engine : report->supportedEngines) {
            const MultiAppEngine shown = offered(engine);
            if (shown != MultiAppEngine::virtualized && std::ranges::find(options, shown) == options.end())
                options.push_back(shown);
        }
    }
    if (options.empty())
        options = {MultiAppEngine::isolated, MultiAppEngine::clone};
    return options;
}

std::optional<MultiAppEngine> LauncherDuplicate::recommendedEngine(const std::optional<MultiAppCompatibilityReport>& report)
{
    if (!report)
        return std::nullopt;
    return offered(report->recommendedEngine);
}

std::optional<std::filesystem::path> LauncherDuplicate::chooseWithFileDialog(QWidget* parent)
{
    QFileDialog dialog(parent, text("panel.chooseIcon"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("PNG (*.png)"), QStringLiteral("JPEG (*.jpg *.jpeg)"),
                           QStringLiteral("TIFF (*.tif *.tiff)"), QStringLiteral("ICNS (*.icns)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

LauncherDuplicateSheet* LauncherDuplicate::sheet() const noexcept
{
    return m_sheet;
}

bool LauncherDuplicate::canCreate() const
{
    return m_target && !m_isAnalyzing && !isBlank(m_name);
}

QString LauncherDuplicate::engineCaption() const
{
    if (m_isAnalyzing)
        return text("duplicate.engine.analyzing");
    const char* key = m_engine == MultiAppEngine::clone ? "duplicate.engine.clone" : "duplicate.engine.isolated";
    const std::string description = PluginText::string(key, LauncherPlugin::pluginID);
    if (recommendedEngine(m_report) == m_engine)
        return QString::fromStdString(PluginText::format("duplicate.engine.recommended", LauncherPlugin::pluginID, {description}));
    return QString::fromStdString(description);
}

void LauncherDuplicate::begin(const LauncherItem& item)
{
    delete m_sheet.data();
    m_name = QString::fromStdString(LauncherItemOperations::suggestedInstanceName(m_view.model(), item));
    m_engine = MultiAppEngine::isolated;
    m_report.reset();
    m_iconURL.reset();
    m_isAnalyzing = true;
    m_target = item;
    m_sheet = new LauncherDuplicateSheet(*this, item, &m_view);
    m_sheet->open();
    emit changed();
    if (m_analysis)
        m_analysis(item, [self = QPointer(this), id = item.id](std::optional<MultiAppCompatibilityReport> report) {
            if (self)
                self->applyAnalysis(id, std::move(report));
        });
}

void LauncherDuplicate::applyAnalysis(const std::string& itemID, std::optional<MultiAppCompatibilityReport> report)
{
    // The sheet was closed, or opened for another item, meanwhile.
    if (!m_target || m_target->id != itemID)
        return;
    m_isAnalyzing = false;
    m_report = std::move(report);
    if (m_report) {
        const auto options = engineOptions(m_report);
        const auto recommended = recommendedEngine(m_report);
        m_engine = recommended && std::ranges::find(options, *recommended) != options.end() ? *recommended : options.front();
    }
    emit changed();
}

void LauncherDuplicate::close()
{
    if (!m_target)
        return;
    m_target.reset();
    if (m_sheet) {
        m_sheet->hide();
        m_sheet->deleteLater();
    }
    emit changed();
}

void LauncherDuplicate::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}

void LauncherDuplicate::setEngine(MultiAppEngine engine)
{
    if (engine == m_engine)
        return;
    m_engine = engine;
    emit changed();
}

void LauncherDuplicate::chooseIcon()
{
    if (!m_chooser || !m_target)
        return;
    if (std::optional<std::filesystem::path> chosen = m_chooser(m_sheet)) {
        m_iconURL = std::move(chosen);
        emit changed();
    }
}

void LauncherDuplicate::restoreDefaultIcon()
{
    if (!m_iconURL)
        return;
    m_iconURL.reset();
    emit changed();
}

void LauncherDuplicate::create()
{
    if (!m_target)
        return;
    const LauncherItem item = *m_target;
    const QString name = m_name;
    const MultiAppEngine engine = m_engine;
    const std::optional<std::filesystem::path> iconURL = m_iconURL;
    close();
    LauncherModel& model = m_view.model();
    if (item.kind == LauncherItem::Kind::instance || item.isSystem ||
        item.applicationKind != ManagedApplication::Kind::bundle || model.isCreatingInstance())
        return;
    model.setCreatingInstance(true);
    LauncherItemOperations::createInstance(model, item, name.trimmed().toStdString(), engine, iconURL,
                                           [view = QPointer<LauncherView>(&m_view)](std::optional<std::string> failure) {
                                               if (failure && view)
                                                   view->toasts().error(QString::fromStdString(*failure), kErrorToastSeconds);
                                           });
}

void LauncherDuplicate::setAnalysis(Analysis analysis)
{
    m_analysis = std::move(analysis);
}

void LauncherDuplicate::setIconChooser(IconChooser chooser)
{
    m_chooser = std::move(chooser);
}

} // namespace tessra
