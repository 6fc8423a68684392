#include "Tessra/Pages/Manager/ManagerPluginCard.h"

#include "InterfaceKit/TessraUICore/PluginIconView.h"
#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/CategorySymbol.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/Common/PageText.h"
#include "Tessra/Pages/Common/TitleLineLayout.h"
#include "Tessra/Pages/Common/ToggleSwitch.h"
#include "Tessra/Pages/Manager/ManagerPage.h"
#include "Tessra/Pages/Manager/MiddleElidedLabel.h"
#include "TessraCore/Foundation/RawValue.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace tessra {

using PageText::localized;
using PageText::utf8;
namespace {

constexpr int kIconSize = 64;
constexpr int kMoreButtonSize = 30;

QColor blue(TessraColorScheme scheme)
{
    return scheme == TessraColorScheme::dark ? QColor(0x0A, 0x84, 0xFF) : QColor(0x00, 0x7A, 0xFF);
}

TessraText* makeLine(const QFont& font, TessraTextTone tone, const char* name, QWidget* parent)
{
    auto* label = new TessraText({}, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFont(font);
    label->setTone(tone);
    label->setMaximumLines(1);
    return label;
}

QAction* addMenuItem(QMenu& menu, const char* key, const char* name)
{
    QAction* action = menu.addAction(localized(key));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

ManagerPluginCard::ManagerPluginCard(QWidget* parent) : TessraGlassPanel(16, std::nullopt, true, parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    body()->setContentsMargins(16, 16, 16, 16);
    body()->setSpacing(12);
    body()->addWidget(makeHeader());
    body()->addStretch(1);
    body()->addLayout(makeControlRow());
}

QWidget* ManagerPluginCard::makeHeader()
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    auto* header = new QWidget(this);
    m_headerRow = new QHBoxLayout(header);
    m_headerRow->setContentsMargins(0, 0, 0, 0);
    m_headerRow->setSpacing(14);
    m_headerRow->setAlignment(Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(5);
    m_name = makeLine(TessraFonts::system(15, QFont::DemiBold), TessraTextTone::primary, "pluginName", header);
    m_pillRow = new TitleLineLayout(m_name);
    m_sourcePill = new StatusPill({}, TessraColors::secondaryText(scheme), header);
    m_sourcePill->setObjectName(QStringLiteral("sourcePill"));
    m_pillRow->addPill(m_sourcePill);
    m_rollbackPill = new StatusPill(localized("manager.status.rollbackAvailable"), blue(scheme), header);
    m_rollbackPill->setObjectName(QStringLiteral("rollbackPill"));
    m_pillRow->addPill(m_rollbackPill);
    texts->addLayout(m_pillRow);

    m_id = new MiddleElidedLabel(header);
    m_id->setObjectName(QStringLiteral("pluginID"));
    m_id->setFont(PageFonts::monospaced(10.5));
    const auto paintSecondary = [label = m_id] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, TessraColors::secondaryText(TessraAppearance::shared().scheme()));
        label->setPalette(palette);
    };
    paintSecondary();
    connect(&TessraAppearance::shared(), &TessraAppearance::schemeChanged, m_id, paintSecondary);
    texts->addWidget(m_id);

    m_description = new TessraText({}, header);
    m_description->setObjectName(QStringLiteral("pluginDescription"));
    m_description->setTextFont(TessraFonts::system(12));
    m_description->setTone(TessraTextTone::secondary);
    m_description->setMaximumLines(2);
    m_description->setContentsMargins(0, 2, 0, 0);
    texts->addWidget(m_description);
    texts->addStretch(1);

    // The icon is made by the first setContent, in front of the texts.
    m_headerRow->addLayout(texts, 1);
    m_headerRow->addSpacing(4);
    m_more = new TessraGlassIconButton(QStringLiteral("ellipsis"), localized("manager.action.more"), kMoreButtonSize, header);
    m_more->setObjectName(QStringLiteral("moreButton"));
    connect(m_more, &TessraGlassIconButton::clicked, this, &ManagerPluginCard::openMoreMenu);
    m_headerRow->addWidget(m_more, 0, Qt::AlignTop);
    return header;
}

QHBoxLayout* ManagerPluginCard::makeControlRow()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_version = makeLine(PageFonts::monospaced(11, QFont::Medium), TessraTextTone::secondary, "pluginVersion", this);
    row->addWidget(m_version);
    m_policy = makeLine(TessraFonts::system(11), TessraTextTone::secondary, "pluginPolicy", this);
    row->addWidget(m_policy);

    m_error = new QWidget(this);
    m_error->setObjectName(QStringLiteral("pluginError"));
    auto* errorRow = new QHBoxLayout(m_error);
    errorRow->setContentsMargins(0, 0, 0, 0);
    errorRow->setSpacing(4);
    errorRow->addWidget(new TessraSymbolView(QStringLiteral("exclamationmark.triangle.fill"), 11, &TessraColors::red, m_error));
    m_errorText = makeLine(TessraFonts::system(11), TessraTextTone::custom, "pluginErrorText", m_error);
    m_errorText->setColor(TessraColors::red(TessraAppearance::shared().scheme()));
    errorRow->addWidget(m_errorText, 1);
    row->addWidget(m_error, 1);
    row->addStretch(0);

    m_progress = new QWidget(this);
    m_progress->setObjectName(QStringLiteral("pluginProgress"));
    auto* progressRow = new QHBoxLayout(m_progress);
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->setSpacing(6);
    progressRow->addWidget(new TessraProgressSpinner(14, m_progress));
    m_progressText = makeLine(TessraFonts::caption(), TessraTextTone::secondary, "pluginProgressText", m_progress);
    progressRow->addWidget(m_progressText);
    row->addWidget(m_progress);

    m_switch = new ToggleSwitch(this);
    m_switch->setObjectName(QStringLiteral("enableSwitch"));
    m_switch->setAccessibleName(localized("action.enable"));
    // `clicked` comes from the user only; setChecked in setContent emits `toggled` alone.
    connect(m_switch, &ToggleSwitch::clicked, this, [this](bool checked) {
        emit enableClicked(checked);
        // The switch shows the model's value: it changes when the model's record does.
        m_switch->setChecked(m_content.installation.enabled);
    });
    row->addWidget(m_switch);
    return row;
}

void ManagerPluginCard::setContent(const Content& content)
{
    // The page hands every card its content again on each change of the model.
    if (m_hasContent && content == m_content)
        return;
    const PluginInstallation& record = content.installation;
    showIcon(content);
    setObjectName(QStringLiteral("pluginCard-") + utf8(record.id()));

    m_name->setText(utf8(record.name()));
    m_sourcePill->label()->setText(content.source);
    m_rollbackPill->setVisible(record.previousVersion.has_value());
    m_id->setFullText(utf8(record.id()));
    m_description->setText(content.description);

    m_version->setText(QStringLiteral("v") + utf8(record.activeVersion));
    m_policy->setText(
        PageText::formatted("manager.policy.label", {ManagerPage::policyLabel(record.updatePolicy).toStdString()}));
    m_error->setVisible(record.lastError.has_value());
    m_errorText->setText(record.lastError ? utf8(*record.lastError) : QString());
    m_progress->setVisible(content.busy);
    m_progressText->setText(content.progress.value_or(localized("action.processing")));

    m_switch->setChecked(record.enabled);
    const bool builtin = record.source.kind() == PluginSource::Kind::builtin;
    m_switch->setEnabled(!content.busy && !builtin);
    // A switch that never moves says why.
    m_switch->setToolTip(builtin ? localized("manager.builtinAlwaysOn") : QString());
    m_content = content;
    m_hasContent = true;
}

void ManagerPluginCard::showIcon(const Content& content)
{
    if (m_icon && m_hasContent && m_content.iconData == content.iconData
        && m_content.installation.manifest.category == content.installation.manifest.category
        && m_content.installation.manifest.navigation == content.installation.manifest.navigation)
        return;
    const PluginManifest& manifest = content.installation.manifest;
    const QString symbol = pluginSymbol(manifest.navigation ? manifest.navigation->icon : std::nullopt, manifest.category);
    auto* icon = new PluginIconView(content.iconData, symbol, kIconSize, TessraColors::accent(), this);
    icon->setObjectName(QStringLiteral("pluginIcon"));
    if (m_icon) {
        // The layout hands back the old icon's item, which is ours to delete.
        delete m_headerRow->replaceWidget(m_icon, icon);
        m_icon->deleteLater();
    } else {
        m_headerRow->insertWidget(0, icon, 0, Qt::AlignTop);
    }
    m_icon = icon;
}

void ManagerPluginCard::openMoreMenu()
{
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("moreMenu"));
    const PluginInstallation& record = m_content.installation;

    connect(addMenuItem(*m_menu, "manager.action.checkUpdate", "checkUpdateAction"), &QAction::triggered, this,
            &ManagerPluginCard::checkUpdateRequested);
    QAction* rollback = addMenuItem(*m_menu, "manager.action.rollback", "rollbackAction");
    rollback->setEnabled(record.previousVersion.has_value());
    connect(rollback, &QAction::triggered, this, &ManagerPluginCard::rollbackRequested);
    m_menu->addSeparator();

    QMenu* policies = m_menu->addMenu(localized("manager.menu.updatePolicy"));
    policies->setObjectName(QStringLiteral("updatePolicyMenu"));
    for (const UpdatePolicy policy : allCases<UpdatePolicy>()) {
        QAction* choice = policies->addAction(ManagerPage::policyLabel(policy));
        const std::string_view raw = rawValue(policy);
        choice->setObjectName(QStringLiteral("policy-") + QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size())));
        connect(choice, &QAction::triggered, this, [this, policy] { emit updatePolicyChosen(static_cast<int>(policy)); });
    }
    connect(addMenuItem(*m_menu, "manager.action.viewLogs", "viewLogsAction"), &QAction::triggered, this,
            &ManagerPluginCard::viewLogsRequested);
    m_menu->addSeparator();

    // Built-in plug-ins cannot be uninstalled.
    if (record.source.kind() != PluginSource::Kind::builtin) {
        connect(addMenuItem(*m_menu, "manager.action.uninstall", "uninstallAction"), &QAction::triggered, this,
                &ManagerPluginCard::uninstallRequested);
    }
    m_menu->popup(m_more->mapToGlobal(QPoint(0, m_more->height() + 4)));
}

} // namespace tessra
