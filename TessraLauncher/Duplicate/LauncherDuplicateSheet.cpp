#include "TessraLauncher/Duplicate/LauncherDuplicateSheet.h"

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
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraBuiltins/Qt/FileIcons.h"
#include "TessraCore/Package/PluginText.h"
#include "TessraLauncher/Duplicate/LauncherDuplicate.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kPadding = 22;
constexpr int kSpacing = 16;
constexpr int kHeaderIconSide = 48;
constexpr int kRowIconSide = 28;
constexpr int kTitlePixelSize = 20;

QString text(const char* key)
{
    return QString::fromStdString(PluginText::string(key, LauncherPlugin::pluginID));
}

TessraText* makeText(const QString& content, const QFont& font, TessraTextTone tone, const char* name)
{
    auto* label = new TessraText(content);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFont(font);
    label->setTone(tone);
    return label;
}

QLabel* makeIconLabel(int side, const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedSize(side, side);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QString engineValue(MultiAppEngine engine)
{
    return QString::fromLatin1(rawValue(engine).data(), static_cast<qsizetype>(rawValue(engine).size()));
}

QString engineLabel(MultiAppEngine engine)
{
    return QString::fromUtf8(localizedName(engine).data(), static_cast<qsizetype>(localizedName(engine).size()));
}

} // namespace

LauncherDuplicateSheet::LauncherDuplicateSheet(LauncherDuplicate& state, LauncherItem item, QWidget* parent)
    : QDialog(parent)
    , m_state(state)
    , m_item(std::move(item))
{
    setObjectName(QStringLiteral("launcher.duplicateSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(text("duplicate.title"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* content = new QWidget;
    content->setFixedWidth(kWidth);
    outer->addWidget(content);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    stack->setSpacing(kSpacing);
    stack->addWidget(makeHeader());
    stack->addWidget(makeCard());
    stack->addWidget(makeButtons());
    connect(&m_state, &LauncherDuplicate::changed, this, &LauncherDuplicateSheet::refresh);
    loadPreview(m_item.iconSource.empty() ? m_item.appURL : std::filesystem::path(m_item.iconSource), false);
    refresh();
}

LauncherDuplicateSheet::~LauncherDuplicateSheet() = default;

void LauncherDuplicateSheet::keyPressEvent(QKeyEvent* event)
{
    // The kit's buttons take no Return: the sheet maps it to Create while Create may be pressed.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_state.canCreate())
            m_state.create();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LauncherDuplicateSheet::reject()
{
    // Esc and closing the window cancel.
    m_state.close();
}

void LauncherDuplicateSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_nameField->setFocus();
}

QWidget* LauncherDuplicateSheet::makeHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_headerIcon = makeIconLabel(kHeaderIconSide, "launcher.duplicate.headerIcon");
    m_headerIcon->setAccessibleName(QString::fromStdString(m_item.name));
    row->addWidget(m_headerIcon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeText(text("duplicate.title"), TessraFonts::system(kTitlePixelSize, QFont::Bold),
                              TessraTextTone::primary, "launcher.duplicate.title"));
    auto* name = makeText(QString::fromStdString(m_item.name), TessraFonts::callout(), TessraTextTone::secondary,
                          "launcher.duplicate.itemName");
    name->setMaximumLines(1);
    texts->addWidget(name);
    row->addLayout(texts, 1);
    return header;
}

QWidget* LauncherDuplicateSheet::makeCard()
{
    auto* card = new TessraSettingsCard;
    card->setObjectName(QStringLiteral("launcher.duplicate.card"));
    card->addBlock(makeNameBlock());
    auto* divider = new TessraDivider(card);
    auto* faded = new QGraphicsOpacityEffect(divider);
    faded->setOpacity(0.4);
    divider->setGraphicsEffect(faded);
    card->addBlock(divider);
    card->addBlock(makeEngineBlock());
    return card;
}

QWidget* LauncherDuplicateSheet::makeNameBlock()
{
    auto* block = new TessraSettingsBlock;
    block->add(makeText(text("duplicate.name"), TessraFonts::system(12, QFont::Medium), TessraTextTone::primary,
                        "launcher.duplicate.nameLabel"));
    m_nameField = new TessraGlassTextField(text("duplicate.name"), block);
    m_nameField->setObjectName(QStringLiteral("launcher.duplicate.name"));
    m_nameField->setText(m_state.name());
    connect(m_nameField, &QLineEdit::textChanged, &m_state, &LauncherDuplicate::setName);
    block->add(m_nameField);

    auto* iconRow = new QWidget(block);
    auto* line = new QHBoxLayout(iconRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    m_rowIcon = makeIconLabel(kRowIconSide, "launcher.duplicate.rowIcon");
    m_rowIcon->setAccessibleName(QString::fromStdString(m_item.name));
    line->addWidget(m_rowIcon);
    auto* choose = new TessraGlassButton(text("action.chooseIcon"), std::nullopt, std::nullopt, iconRow);
    choose->setObjectName(QStringLiteral("launcher.duplicate.chooseIcon"));
    connect(choose, &QAbstractButton::clicked, &m_state, &LauncherDuplicate::chooseIcon);
    line->addWidget(choose);
    m_restoreDefault = new TessraGlassButton(text("action.restoreDefault"), std::nullopt, std::nullopt, iconRow);
    m_restoreDefault->setObjectName(QStringLiteral("launcher.duplicate.restoreDefault"));
    connect(m_restoreDefault, &QAbstractButton::clicked, &m_state, &LauncherDuplicate::restoreDefaultIcon);
    line->addWidget(m_restoreDefault);
    line->addStretch(1);
    block->add(iconRow);

    m_analyzing = new QWidget(block);
    m_analyzing->setObjectName(QStringLiteral("launcher.duplicate.analyzing"));
    auto* analyzing = new QHBoxLayout(m_analyzing);
    analyzing->setContentsMargins(0, 0, 0, 0);
    analyzing->setSpacing(8);
    analyzing->addWidget(new TessraProgressSpinner(14, m_analyzing));
    analyzing->addWidget(makeText(text("duplicate.analyzing"), TessraFonts::caption(), TessraTextTone::secondary,
                                  "launcher.duplicate.analyzingText"),
                         1);
    block->add(m_analyzing);
    return block;
}

QWidget* LauncherDuplicateSheet::makeEngineBlock()
{
    auto* block = new TessraSettingsBlock;
    block->add(makeText(text("duplicate.creationMethod"), TessraFonts::system(12, QFont::Medium), TessraTextTone::primary,
                        "launcher.duplicate.engineLabel"));
    auto* holder = new QWidget(block);
    m_engineColumn = new QVBoxLayout(holder);
    m_engineColumn->setContentsMargins(0, 0, 0, 0);
    block->add(holder);
    m_caption = new TessraSettingsHint(QString(), block);
    m_caption->setObjectName(QStringLiteral("launcher.duplicate.caption"));
    block->add(m_caption);
    return block;
}

QWidget* LauncherDuplicateSheet::makeButtons()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    auto* cancel = new TessraGlassButton(text("action.cancel"), std::nullopt, std::nullopt, bar);
    cancel->setObjectName(QStringLiteral("launcher.duplicate.cancel"));
    connect(cancel, &QAbstractButton::clicked, &m_state, &LauncherDuplicate::close);
    row->addWidget(cancel);
    m_createButton = new TessraGlassButton(text("action.create"), TessraColors::accent(), std::nullopt, bar);
    m_createButton->setObjectName(QStringLiteral("launcher.duplicate.create"));
    connect(m_createButton, &QAbstractButton::clicked, &m_state, [this] {
        if (m_state.canCreate())
            m_state.create();
    });
    row->addWidget(m_createButton);
    return bar;
}

void LauncherDuplicateSheet::refresh()
{
    if (!m_state.target())
        return;
    if (m_nameField->text() != m_state.name())
        m_nameField->setText(m_state.name());
    m_restoreDefault->setVisible(m_state.iconURL().has_value());
    m_analyzing->setVisible(m_state.isAnalyzing());
    refreshEngines();
    m_caption->label()->setText(m_state.engineCaption());
    m_createButton->setEnabled(m_state.canCreate());
    if (m_state.iconURL() != m_shownIconURL) {
        m_shownIconURL = m_state.iconURL();
        m_chosenIcon = QImage();
        ++m_iconRequest;
        if (m_shownIconURL)
            loadPreview(*m_shownIconURL, true);
    }
    refreshPreviews();
}

void LauncherDuplicateSheet::refreshEngines()
{
    const auto options = LauncherDuplicate::engineOptions(m_state.report());
    const auto recommended = LauncherDuplicate::recommendedEngine(m_state.report());
    if (!m_enginePicker || options != m_shownOptions || recommended != m_shownRecommendation) {
        delete m_enginePicker;
        std::vector<TessraGlassSegmentedControl::Option> segments;
        for (const MultiAppEngine engine : options) {
            const QString label = engineLabel(engine);
            const QString title = engine == recommended
                ? QString::fromStdString(PluginText::format("duplicate.recommended", LauncherPlugin::pluginID,
                                                            {label.toStdString()}))
                : label;
            segments.push_back({engineValue(engine), title, std::nullopt});
        }
        m_enginePicker = new TessraGlassSegmentedControl(std::move(segments), engineValue(m_state.engine()), true);
        m_enginePicker->setObjectName(QStringLiteral("launcher.duplicate.engine"));
        connect(m_enginePicker, &TessraGlassSegmentedControl::selectionChanged, &m_state, [this](const QVariant& value) {
            const std::string raw = value.toString().toStdString();
            for (const MultiAppEngine engine : m_shownOptions)
                if (rawValue(engine) == raw)
                    m_state.setEngine(engine);
        });
        m_engineColumn->addWidget(m_enginePicker);
        m_shownOptions = options;
        m_shownRecommendation = recommended;
    }
    m_enginePicker->setSelection(engineValue(m_state.engine()));
    m_enginePicker->setEnabled(!m_state.isAnalyzing());
}

void LauncherDuplicateSheet::refreshPreviews()
{
    const QImage& shown = m_chosenIcon.isNull() ? m_itemIcon : m_chosenIcon;
    for (QLabel* label : {m_headerIcon, m_rowIcon}) {
        const qreal ratio = devicePixelRatioF();
        if (shown.isNull()) {
            label->setPixmap(FileIcons::typeIcon(m_item.appURL).pixmap(label->size()));
            continue;
        }
        QPixmap pixmap = QPixmap::fromImage(shown.scaled(label->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(ratio);
        label->setPixmap(pixmap);
    }
}

void LauncherDuplicateSheet::loadPreview(const std::filesystem::path& path, bool chosen)
{
    const int pixelSide = static_cast<int>(kHeaderIconSide * 2);
    const std::uint64_t request = m_iconRequest;
    runAsync(this, [path, pixelSide] { return FileIcons::image(path, pixelSide); },
             [this, chosen, request](AsyncResult<QImage> result) {
                 if (!result.hasValue() || (chosen && request != m_iconRequest))
                     return;
                 (chosen ? m_chosenIcon : m_itemIcon) = std::move(result.value());
                 refreshPreviews();
             });
}

} // namespace tessra
