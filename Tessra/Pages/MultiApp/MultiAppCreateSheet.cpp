#include "Tessra/Pages/MultiApp/MultiAppCreateSheet.h"

#include "InterfaceKit/TessraUICore/PluginIconView.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraCallout.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraDivider.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegmentedControl.h"
#include "InterfaceKit/TessraUICore/TessraGlassTextField.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraSettingsBlock.h"
#include "InterfaceKit/TessraUICore/TessraSettingsCard.h"
#include "InterfaceKit/TessraUICore/TessraSettingsHint.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Platform/Qt/RunAsync.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/Common/SheetLayout.h"
#include "Tessra/Pages/MultiApp/MultiAppIconCache.h"
#include "Tessra/Pages/MultiApp/MultiAppRowParts.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppIdentityEngine.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraBuiltins/WindowErrorText.h"

#include <QFile>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace tessra {
namespace {

constexpr int kInset = 24;
constexpr int kBlockSpacing = 16;
constexpr int kHeaderIconSide = 44;
constexpr int kRowIconSide = 28;
constexpr int kCalloutRadius = 8;
constexpr int kCalloutInset = 10;
constexpr int kShownWarnings = 5;

QString engineValue(MultiAppEngine engine)
{
    return QString::fromLatin1(rawValue(engine).data(), static_cast<qsizetype>(rawValue(engine).size()));
}

QLabel* makeIconLabel(int side, const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedSize(side, side);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

/// The picture of `path` under the kit's limits for pictures from outside; null when it cannot be shown.
QImage decodeIcon(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    if (file.size() > PluginIconView::kMaximumFileBytes || !file.open(QIODevice::ReadOnly))
        return {};
    const PluginIconView::Result result = PluginIconView::decode(file.read(PluginIconView::kMaximumFileBytes + 1));
    return result.decoding == PluginIconView::Decoding::decoded ? result.image : QImage();
}

/// Blanks (spaces and tabs) at both ends do not make a name.
bool isBlank(const QString& name)
{
    return std::ranges::all_of(name, [](QChar c) { return c == u' ' || c == u'\t'; });
}

} // namespace

MultiAppCreateSheet::MultiAppCreateSheet(MultiAppApplication application, std::shared_ptr<MultiAppService> service,
                                         MultiAppEngine initialEngine, QObject* context, std::function<void()> onCreated,
                                         QWidget* parent)
    : QDialog(parent),
      m_application(std::move(application)),
      m_service(std::move(service)),
      m_context(context),
      m_onCreated(std::move(onCreated)),
      m_chooser(&MultiAppCreateSheet::chooseWithFileDialog),
      m_name(MultiAppText::plain(m_application.name)),
      m_engine(initialEngine)
{
    setObjectName(QStringLiteral("multiApp.createSheet"));
    setWindowModality(Qt::WindowModal);
    QVBoxLayout* stack = SheetLayout::fixedWidthColumn(*this, kWidth, kInset, kBlockSpacing).stack;
    stack->addWidget(makeHeader());
    stack->addWidget(makeSettings());
    stack->addWidget(makeIdentityCallout());
    stack->addWidget(makeWarningsCallout());
    m_error = MultiAppRowParts::text(QString(), TessraFonts::caption(), TessraTextTone::custom, "multiApp.create.error");
    m_error->setColor(TessraColors::red(TessraAppearance::shared().scheme()));
    stack->addWidget(m_error);
    stack->addWidget(makeBottomBar());

    // Return is Create's own shortcut; the keypad's Enter creates too, only while Create may be pressed.
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Enter), this);
    connect(enter, &QShortcut::activated, this, [this] {
        if (canCreate())
            create();
    });
    connect(&multiAppIconCache(), &MultiAppIconCache::iconChanged, this, [this](const QString& path) {
        if (path == MultiAppText::plain(m_application.path.path.string()))
            refreshIcons();
    });
    refresh();
}

MultiAppCreateSheet::~MultiAppCreateSheet() = default;

std::optional<std::filesystem::path> MultiAppCreateSheet::chooseWithFileDialog(QWidget* parent)
{
    QFileDialog dialog(parent, MultiAppText::string("panel.chooseIconTitle"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ShowDirsOnly, false);
    dialog.setNameFilters({QStringLiteral("PNG (*.png)"), QStringLiteral("JPEG (*.jpg *.jpeg)"),
                           QStringLiteral("TIFF (*.tif *.tiff)"), QStringLiteral("ICNS (*.icns)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

// MARK: - State

std::vector<MultiAppEngine> MultiAppCreateSheet::availableEngines() const
{
    const auto& analyze = m_service->functions().analyze;
    if (!analyze)
        return {};
    std::vector<MultiAppEngine> engines = analyze(m_application).supportedEngines;
    std::erase(engines, MultiAppEngine::virtualized);
    return engines;
}

bool MultiAppCreateSheet::canCreate() const
{
    return !m_isWorking && !availableEngines().empty() && !isBlank(m_name);
}

void MultiAppCreateSheet::setIconChooser(IconChooser chooser)
{
    m_chooser = std::move(chooser);
}

void MultiAppCreateSheet::setEngine(MultiAppEngine engine)
{
    if (engine == m_engine)
        return;
    m_engine = engine;
    // A plan asked for earlier belongs to the engine left behind.
    ++m_planRequest;
    m_identityPlan.reset();
    if (m_engine == MultiAppEngine::clone)
        startSigningPlan();
    refresh();
}

void MultiAppCreateSheet::chooseIcon()
{
    if (!m_chooser)
        return;
    if (std::optional<std::filesystem::path> chosen = m_chooser(this))
        setIconPath(std::move(chosen));
}

void MultiAppCreateSheet::restoreDefaultIcon()
{
    setIconPath(std::nullopt);
}

void MultiAppCreateSheet::setIconPath(std::optional<std::filesystem::path> path)
{
    m_iconPath = std::move(path);
    m_iconImage = QImage();
    const std::uint64_t request = ++m_iconRequest;
    refresh();
    if (!m_iconPath || !m_context)
        return;
    runAsync(m_context, [path = *m_iconPath] { return decodeIcon(path); },
             [sheet = QPointer(this), request](AsyncResult<QImage> result) {
                 if (!sheet || request != sheet->m_iconRequest || !result.hasValue())
                     return;
                 sheet->m_iconImage = std::move(result.value());
                 sheet->refreshIcons();
             });
}

void MultiAppCreateSheet::create()
{
    if (!m_context)
        return;
    m_isWorking = true;
    m_errorMessage.reset();
    refresh();
    const std::string name = m_name.trimmed().toStdString();
    runAsync(
        m_context,
        [service = m_service, application = m_application, name, engine = m_engine, id = m_instanceID,
         icon = m_iconPath] {
            const MultiAppCreatePlan plan = service->createPlan(application, name, engine, std::nullopt, id);
            return service->createInstance(plan, icon);
        },
        [sheet = QPointer(this), onCreated = m_onCreated](AsyncResult<MultiAppInstance> result) {
            if (!result.hasValue()) {
                if (!sheet)
                    return;
                sheet->m_isWorking = false;
                sheet->m_errorMessage = QString::fromStdString(describeForWindow(result.error()));
                sheet->refresh();
                return;
            }
            if (sheet) {
                sheet->m_isWorking = false;
                sheet->refresh();
            }
            if (onCreated)
                onCreated();
            if (sheet)
                sheet->accept();
        });
}

void MultiAppCreateSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (m_engine == MultiAppEngine::clone)
        startSigningPlan();
    m_nameField->setFocus();
}

void MultiAppCreateSheet::startSigningPlan()
{
    const auto& signingPlan = m_service->functions().signingPlan;
    if (!signingPlan || !m_context)
        return;
    const std::uint64_t request = ++m_planRequest;
    runAsync(
        m_context,
        [signingPlan, application = m_application, id = m_instanceID, name = m_name.toStdString()] {
            return signingPlan(application, id, name);
        },
        [sheet = QPointer(this), request](AsyncResult<MultiAppSigningPlan> result) {
            // A plan for an engine since left, or for an older request, is not this sheet's now.
            if (!sheet || request != sheet->m_planRequest || sheet->m_engine != MultiAppEngine::clone ||
                !result.hasValue())
                return;
            sheet->m_identityPlan = std::move(result.value());
            sheet->refresh();
        });
}

// MARK: - Layout

QWidget* MultiAppCreateSheet::makeHeader()
{
    m_headerIcon = makeIconLabel(kHeaderIconSide, "multiApp.create.headerIcon");
    const QString subtitle = MultiAppText::plain(m_application.name) + QStringLiteral(" · ") +
                             MultiAppText::plain(m_application.bundleIdentifier);
    auto* subtitleText = MultiAppRowParts::text(subtitle, TessraFonts::callout(), TessraTextTone::secondary, "multiApp.create.subtitle");
    subtitleText->setMaximumLines(1);
    return SheetLayout::header(m_headerIcon,
                               MultiAppRowParts::text(MultiAppText::string("create.title"),
                                                      TessraFonts::system(15, QFont::Bold), TessraTextTone::primary,
                                                      "multiApp.create.title"),
                               subtitleText);
}

QWidget* MultiAppCreateSheet::makeSettings()
{
    auto* card = new TessraSettingsCard;
    card->setObjectName(QStringLiteral("multiApp.create.settings"));
    const auto divider = [card] {
        auto* line = new TessraDivider(card);
        auto* faded = new QGraphicsOpacityEffect(line);
        faded->setOpacity(0.4);
        line->setGraphicsEffect(faded);
        card->body()->addWidget(line);
    };
    card->addBlock(makeNameBlock());
    divider();
    card->addBlock(makeIconBlock());
    divider();
    card->addBlock(makeEngineBlock());
    return card;
}

QWidget* MultiAppCreateSheet::makeNameBlock()
{
    auto* block = new TessraSettingsBlock;
    block->add(MultiAppRowParts::text(MultiAppText::string("field.instanceName"), TessraFonts::system(12, QFont::Medium),
                        TessraTextTone::primary, "multiApp.create.nameLabel"));
    m_nameField = new TessraGlassTextField(MultiAppText::string("field.instanceNamePlaceholder"), block);
    m_nameField->setObjectName(QStringLiteral("multiApp.create.name"));
    m_nameField->setText(m_name);
    connect(m_nameField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_name = text;
        refresh();
    });
    block->add(m_nameField);
    block->add(new TessraSettingsHint(MultiAppText::string("hint.instanceName")));
    return block;
}

QWidget* MultiAppCreateSheet::makeIconBlock()
{
    auto* block = new TessraSettingsBlock;
    block->add(MultiAppRowParts::text(MultiAppText::string("field.appIcon"), TessraFonts::system(12, QFont::Medium),
                        TessraTextTone::primary, "multiApp.create.iconLabel"));
    auto* row = new QWidget(block);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    m_rowIcon = makeIconLabel(kRowIconSide, "multiApp.create.rowIcon");
    line->addWidget(m_rowIcon);
    auto* choose = new TessraGlassButton(MultiAppText::string("action.chooseImage"), std::nullopt, std::nullopt, row);
    choose->setObjectName(QStringLiteral("multiApp.create.chooseImage"));
    connect(choose, &QAbstractButton::clicked, this, &MultiAppCreateSheet::chooseIcon);
    line->addWidget(choose);
    m_restoreDefault =
        new TessraGlassButton(MultiAppText::string("action.restoreDefault"), std::nullopt, std::nullopt, row);
    m_restoreDefault->setObjectName(QStringLiteral("multiApp.create.restoreDefault"));
    connect(m_restoreDefault, &QAbstractButton::clicked, this, &MultiAppCreateSheet::restoreDefaultIcon);
    line->addWidget(m_restoreDefault);
    line->addStretch(1);
    block->add(row);
    block->add(new TessraSettingsHint(MultiAppText::string("hint.appIcon")));
    return block;
}

QWidget* MultiAppCreateSheet::makeEngineBlock()
{
    auto* block = new TessraSettingsBlock;
    block->add(MultiAppRowParts::text(MultiAppText::string("field.engine"), TessraFonts::system(12, QFont::Medium),
                        TessraTextTone::primary, "multiApp.create.engineLabel"));
    auto* holder = new QWidget(block);
    m_engineColumn = new QVBoxLayout(holder);
    m_engineColumn->setContentsMargins(0, 0, 0, 0);
    block->add(holder);
    m_engineDescription =
        MultiAppRowParts::text(QString(), TessraFonts::caption(), TessraTextTone::secondary, "multiApp.create.engineDescription");
    block->add(m_engineDescription);
    block->add(new TessraSettingsHint(MultiAppText::string("hint.engineLaunchpad")));
    m_noEngine = MultiAppRowParts::text(MultiAppText::string("error.noEngine"), TessraFonts::caption(), TessraTextTone::custom,
                          "multiApp.create.noEngine");
    m_noEngine->setColor(TessraColors::red(TessraAppearance::shared().scheme()));
    block->add(m_noEngine);
    return block;
}

QWidget* MultiAppCreateSheet::makeIdentityCallout()
{
    m_identity = new TessraCallout(TessraColors::accent(), kCalloutRadius, kCalloutInset);
    m_identity->setObjectName(QStringLiteral("multiApp.create.identity"));
    m_identity->body()->setSpacing(6);
    m_identity->body()->addWidget(MultiAppRowParts::text(MultiAppText::string("section.identitySigning"),
                                           TessraFonts::system(12, QFont::DemiBold), TessraTextTone::primary,
                                           "multiApp.create.identityTitle"));
    m_identity->body()->addWidget(
        MultiAppRowParts::text(MultiAppText::format("label.originalBundleID", {m_application.bundleIdentifier}),
                 PageFonts::monospaced(11), TessraTextTone::secondary, "multiApp.create.originalBundleID"));
    m_instanceBundleID =
        MultiAppRowParts::text(QString(), PageFonts::monospaced(11), TessraTextTone::secondary, "multiApp.create.instanceBundleID");
    m_identity->body()->addWidget(m_instanceBundleID);
    m_signing = MultiAppRowParts::text(QString(), TessraFonts::caption(), TessraTextTone::secondary, "multiApp.create.signing");
    m_identity->body()->addWidget(m_signing);
    m_identity->body()->addWidget(MultiAppRowParts::text(MultiAppText::string("hint.cloneSigning"), TessraFonts::caption(),
                                           TessraTextTone::secondary, "multiApp.create.cloneHint"));
    return m_identity;
}

QWidget* MultiAppCreateSheet::makeWarningsCallout()
{
    const QColor orange = TessraColors::orange(TessraAppearance::shared().scheme());
    m_warnings = new TessraCallout(orange, kCalloutRadius, kCalloutInset);
    m_warnings->setObjectName(QStringLiteral("multiApp.create.warnings"));
    m_warnings->body()->setSpacing(5);
    auto* title = MultiAppRowParts::text(MultiAppText::string("section.beforeCreate"), TessraFonts::system(12, QFont::DemiBold),
                           TessraTextTone::custom, "multiApp.create.warningsTitle");
    title->setColor(orange);
    m_warnings->body()->addWidget(title);
    m_warningLines = new QVBoxLayout;
    m_warningLines->setSpacing(5);
    m_warnings->body()->addLayout(m_warningLines);
    return m_warnings;
}

QWidget* MultiAppCreateSheet::makeBottomBar()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_spinner = new TessraProgressSpinner(14, bar);
    m_spinner->setObjectName(QStringLiteral("multiApp.create.spinner"));
    row->addWidget(m_spinner);
    row->addStretch(1);
    auto* cancel = new TessraGlassButton(MultiAppText::string("action.cancel"), std::nullopt,
                                         QKeySequence(Qt::Key_Escape), bar);
    cancel->setObjectName(QStringLiteral("multiApp.create.cancel"));
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    m_createButton = new TessraGlassButton(MultiAppText::string("action.create"), TessraColors::accent(),
                                           QKeySequence(Qt::Key_Return), bar);
    m_createButton->setObjectName(QStringLiteral("multiApp.create.create"));
    connect(m_createButton, &QAbstractButton::clicked, this, [this] {
        if (canCreate())
            create();
    });
    row->addWidget(m_createButton);
    return bar;
}

// MARK: - Showing the state

void MultiAppCreateSheet::refresh()
{
    const std::vector<MultiAppEngine> engines = availableEngines();
    refreshEngines(engines);
    refreshIdentity();
    refreshWarnings();
    refreshIcons();
    m_error->setVisible(m_errorMessage.has_value());
    m_error->setText(m_errorMessage.value_or(QString()));
    m_spinner->setVisible(m_isWorking);
    m_createButton->setEnabled(!m_isWorking && !engines.empty() && !isBlank(m_name));
}

void MultiAppCreateSheet::refreshEngines(const std::vector<MultiAppEngine>& engines)
{
    if (!m_enginePicker || engines != m_shownEngines) {
        delete m_enginePicker;
        std::vector<TessraGlassSegmentedControl::Option> options;
        for (const MultiAppEngine engine : engines)
            options.push_back({engineValue(engine), MultiAppRowParts::engineName(engine), std::nullopt});
        m_enginePicker = new TessraGlassSegmentedControl(std::move(options), engineValue(m_engine), true);
        m_enginePicker->setObjectName(QStringLiteral("multiApp.create.engine"));
        m_enginePicker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(m_enginePicker, &TessraGlassSegmentedControl::selectionChanged, this, [this](const QVariant& value) {
            if (const std::optional<MultiAppEngine> engine = fromRawValue<MultiAppEngine>(value.toString().toStdString()))
                setEngine(*engine);
        });
        m_engineColumn->addWidget(m_enginePicker, 0, Qt::AlignLeft);
        m_shownEngines = engines;
    }
    m_enginePicker->setSelection(engineValue(m_engine));
    m_engineDescription->setText(MultiAppText::string("engine." + std::string(rawValue(m_engine)) + ".description"));
    m_noEngine->setVisible(engines.empty());
}

void MultiAppCreateSheet::refreshIdentity()
{
    m_identity->setVisible(m_engine == MultiAppEngine::clone);
    const std::string identifier =
        m_identityPlan ? m_identityPlan->instanceBundleIdentifier
                       : MultiAppIdentityEngine::generatedBundleIdentifier(m_application.bundleIdentifier, m_instanceID);
    m_instanceBundleID->setText(MultiAppText::format("label.instanceBundleID", {identifier}));
    m_signing->setVisible(m_identityPlan.has_value());
    if (!m_identityPlan)
        return;
    const std::string suffix = m_identityPlan->isAdHoc ? MultiAppText::string("label.adHocSuffix").toStdString() : "";
    m_signing->setText(MultiAppText::format(
        "label.signingIdentity",
        {m_identityPlan->identity, suffix, static_cast<int>(m_identityPlan->renamedComponents().size())}));
    if (m_identityPlan->isAdHoc) {
        m_signing->setTone(TessraTextTone::custom);
        m_signing->setColor(TessraColors::orange(TessraAppearance::shared().scheme()));
    } else {
        m_signing->setTone(TessraTextTone::secondary);
    }
}

void MultiAppCreateSheet::refreshWarnings()
{
    const auto& analyze = m_service->functions().analyze;
    const std::vector<std::string> warnings = analyze ? analyze(m_application).warnings : std::vector<std::string>{};
    while (QLayoutItem* item = m_warningLines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto shown = std::min<std::size_t>(warnings.size(), kShownWarnings);
    for (std::size_t index = 0; index < shown; ++index)
        m_warningLines->addWidget(MultiAppRowParts::text(QStringLiteral("· ") + MultiAppText::serviceText(warnings[index]),
                                           TessraFonts::caption(), TessraTextTone::secondary,
                                           "multiApp.create.warning"));
    m_warnings->setVisible(!warnings.empty());
}

void MultiAppCreateSheet::refreshIcons()
{
    m_restoreDefault->setVisible(m_iconPath.has_value());
    const QIcon fallback = multiAppIconCache().icon(MultiAppText::plain(m_application.path.path.string()));
    const qreal ratio = devicePixelRatioF();
    for (QLabel* label : {m_headerIcon, m_rowIcon}) {
        const int pixels = qRound(label->width() * ratio);
        QPixmap pixmap = m_iconImage.isNull() ? fallback.pixmap(pixels) : QPixmap::fromImage(m_iconImage);
        if (!pixmap.isNull()) {
            pixmap = pixmap.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            pixmap.setDevicePixelRatio(ratio);
        }
        label->setPixmap(pixmap);
    }
}

} // namespace tessra
