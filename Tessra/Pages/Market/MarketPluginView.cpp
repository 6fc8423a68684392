/*
 * Draws one catalogue entry as a glass card or row, with the actions that fit its present state.
 * Changes to the busy set, progress, installed list, updates or navigation entries discard the
 * whole content and build it anew from the model and the held source, while a changed icon
 * replaces just the icon widget. Card and row share the builders for icon, title line, pills,
 * badges and action area. Button clicks go to the model, whose signals can lead straight back to a
 * rebuild. The card's fixed height is computed from the same constants that lay it out, so the two
 * must change together.
 */
#include "Tessra/Pages/Market/MarketPluginView.h"

#include "InterfaceKit/TessraUICore/PluginIconView.h"
#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassActionButton.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/ByteCountText.h"
#include "Tessra/Pages/Common/CategorySymbol.h"
#include "Tessra/Pages/Common/ElidedLabel.h"
#include "Tessra/Pages/Common/TitleLineLayout.h"
#include "Tessra/Pages/Market/MarketText.h"
#include "Tessra/Pages/Market/RiskBadge.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/Localization.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tessra {
namespace {

constexpr qreal kCardRadius = 16;
constexpr qreal kRowRadius = 12;
constexpr qreal kHoverOutlineOpacity = 0.35;

// Shared by the glass panel and the hover outline, so that both follow the same corners.
qreal radiusOf(MarketPluginView::Style style)
{
    return style == MarketPluginView::Style::card ? kCardRadius : kRowRadius;
}

std::optional<PluginLocalizedMetadata> localizedMetadata(const CatalogPluginSource& source)
{
    return PluginLocalizationStore::shared().metadata(source.id(), Localization::preferredLanguages());
}

/// A name or description from the catalogue: held to its lines, whole in the tooltip.
TessraText* makeElided(const QString& content, const QFont& font, TessraTextTone tone, int lines, const char* name)
{
    TessraText* label = makeElidedLabel(content, lines, font, tone);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The card's layout, which its height is computed from.
constexpr int kCardMargin = 16;
constexpr int kCardSpacing = 12;
constexpr int kCardTextSpacing = 5;
constexpr int kPermissionLineHeight = 18;
// Added to the stack's normal spacing, not used in its place: the permission line and the footer
// are at least 8 + 12 = 20 apart.
constexpr int kFooterGap = 8;
constexpr int kDescriptionLines = 2;

QFont cardTitleFont()
{
    return TessraFonts::system(15, QFont::DemiBold);
}

/// The height of one laid-out line of `font`, CJK and Latin text together: the CJK
/// font the text falls back to is taller than most Latin ones.
int lineHeight(const QFont& font)
{
    QTextLayout layout(QStringLiteral("Mg\u4E2D\u6587"), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // Takes the taller of the font's own height and the mixed line, rounded up because a missing
    // fraction would clip the text: 17.2 counts as 18.
    return std::max(QFontMetrics(font).height(), static_cast<int>(std::ceil(line.height())));
}

/// The entry's symbol, as every page draws the plug-in: its latest manifest's sidebar
/// symbol, else its category's.
QString entrySymbol(const CatalogPluginSource& source)
{
    // A missing stable version, a manifest without navigation and a navigation without an icon all
    // end in an empty optional, which leaves the choice to the category.
    const auto latest = source.plugin.latest(UpdateChannel::stable);
    const std::optional<std::string> icon =
        latest && latest->manifest.navigation ? latest->manifest.navigation->icon : std::nullopt;
    return pluginSymbol(icon, source.plugin.category);
}

QString versionText(const CatalogPluginSource& source)
{
    // Reads the plug-in record's own field, whereas the size and the permissions come from the
    // latest version of the stable channel.
    return QStringLiteral("v") + QString::fromStdString(source.plugin.latestVersion);
}

} // namespace

// The source is taken by value and moved in, so the entry does not depend on the list it came from
// staying alive.
MarketPluginView::MarketPluginView(TessraAppModel* model, CatalogPluginSource source, Style style, QWidget* parent)
    : TessraGlassPanel(radiusOf(style), std::nullopt, true, parent), m_model(model), m_source(std::move(source)),
      m_style(style)
{
    setObjectName(QStringLiteral("marketEntry"));
    setProperty("pluginID", QString::fromStdString(m_source.id()));
    setAttribute(Qt::WA_Hover);
    if (m_style == Style::card) {
        body()->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
        // A card's height is the same for every entry, which lets the grid place cards without
        // building them. A row is left free here and gets its height from the grid.
        setFixedHeight(cardHeight());
    } else {
        body()->setContentsMargins(14, 12, 14, 12);
    }
    setSizePolicy(QSizePolicy::Expanding, m_style == Style::card ? QSizePolicy::Fixed : QSizePolicy::Preferred);

    // The braced list compiles only while these signals share one signature; a signal with other
    // parameters needs a connect of its own.
    for (auto changed : {&TessraAppModel::busyChanged, &TessraAppModel::progressChanged,
                         &TessraAppModel::installedChanged, &TessraAppModel::updatesChanged,
                         &TessraAppModel::navigationEntriesChanged})
        connect(m_model, changed, this, &MarketPluginView::rebuild);
    // A refresh announces icons in batches while it runs: only an entry whose own icon
    // changed decodes it again, and nothing else of it is rebuilt.
    connect(m_model, &TessraAppModel::iconsChanged, this, &MarketPluginView::showIcon);
    rebuild();
}

void MarketPluginView::setSource(CatalogPluginSource source)
{
    // The grid calls this for each entry in view on every layout pass, so on every scroll step
    // too. Without the comparison each step would rebuild the content. The grid looks entries up
    // by id, so the id, and with it the pluginID property, stays the same.
    if (source == m_source)
        return;
    m_source = std::move(source);
    rebuild();
}

// The first call creates fonts and a button to measure, so the application object must exist by
// then. Later calls reuse the result, whatever entry they are made for.
int MarketPluginView::cardHeight()
{
    // The fonts are the application's: measured once.
    static const int measured = [] {
    // Mirrors the text column of makeCard: title, publisher and description with two spacings,
    // plus the 2 extra pixels above the description. Line heights of 20, 15 and 16 give 20 + 5 +
    // 15 + 5 + 2 + 32 = 79.
    const int texts = lineHeight(cardTitleFont()) + kCardTextSpacing + lineHeight(TessraFonts::system(11)) +
                      kCardTextSpacing + 2 + kDescriptionLines * lineHeight(TessraFonts::system(12));
    const int header = std::max(kCardIconSize, texts);
    // The footer is as tall as its button, so a real one is measured, built with the same label,
    // symbol and last argument as the install button.
    const TessraGlassActionButton probe(MarketText::host("action.install"), QStringLiteral("arrow.down.circle"),
                                        std::nullopt, true);
    const int footer = probe.sizeHint().height();
    // Adds up the card from top to bottom: a header of 79 and a footer of 28 give 32 + 79 + 12 +
    // 18 + 8 + 12 + 28 = 189, which the minimum below may still raise.
    return 2 * kCardMargin + header + kCardSpacing + kPermissionLineHeight + kFooterGap + kCardSpacing + footer;
    }();
    return std::max(kMinimumCardHeight, measured);
}

QString MarketPluginView::displayName(const CatalogPluginSource& source)
{
    if (const auto metadata = localizedMetadata(source); metadata && metadata->name)
        return QString::fromStdString(*metadata->name);
    return QString::fromStdString(TessraAppModel::offeredName(source, std::nullopt));
}

QString MarketPluginView::displayDescription(const CatalogPluginSource& source)
{
    // Name and description are tested separately, so a translation with just a name still falls
    // through to the manifest's description, and from there to the catalogue record's.
    if (const auto metadata = localizedMetadata(source); metadata && metadata->description)
        return QString::fromStdString(*metadata->description);
    if (const auto latest = source.plugin.latest(UpdateChannel::stable); latest && latest->manifest.description)
        return QString::fromStdString(*latest->manifest.description);
    return QString::fromStdString(source.plugin.description);
}

std::optional<QString> MarketPluginView::sizeText(const CatalogPluginSource& source)
{
    const auto latest = source.plugin.latest(UpdateChannel::stable);
    // Without a stable version there is no size to give, and card and row then leave the label
    // out.
    if (!latest)
        return std::nullopt;
    return ByteCountText::file(latest->size);
}

std::vector<PluginPermissionDeclaration> MarketPluginView::permissionSummary(const CatalogPluginSource& source)
{
    const auto latest = source.plugin.latest(UpdateChannel::stable);
    if (!latest)
        return {};
    const auto& declared = latest->manifest.permissions;
    // Keeps the end iterator inside the list when fewer permissions are declared than are shown.
    // The order of declaration is kept.
    const auto shown = std::min(declared.size(), kShownPermissions);
    return {declared.begin(), declared.begin() + static_cast<std::ptrdiff_t>(shown)};
}

void MarketPluginView::rebuild()
{
    // Holds back painting so that the state between old and new content does not appear on screen.
    setUpdatesEnabled(false);
    if (m_content) {
        // The old content may hold the button whose click led here.
        m_content->hide();
        m_content->deleteLater();
    }
    // Both builders call makeIcon, which also points m_icon at the new icon; otherwise it would
    // still refer to the content about to be deleted. The old content stays in the layout until
    // then, but takes no room because it is hidden.
    m_content = m_style == Style::card ? makeCard() : makeRow();
    body()->addWidget(m_content);
    // Shown now rather than when the layout gets to it, so the entry never lacks content.
    m_content->show();
    setUpdatesEnabled(true);
}

const std::string* MarketPluginView::modelIcon() const
{
    // The result points into the model's map, so it is for immediate use; null means that the
    // model has no icon for this plug-in.
    const auto found = m_model->icons().find(m_source.id());
    return found == m_model->icons().end() ? nullptr : &found->second;
}

QWidget* MarketPluginView::makeIcon(int size)
{
    const std::string* bytes = modelIcon();
    // Keeps a copy of the bytes that were drawn, for showIcon to compare with later. Empty means
    // the symbol stands in.
    m_iconBytes = bytes ? std::optional(*bytes) : std::nullopt;
    auto* icon = new PluginIconView(bytes ? std::optional(QByteArray::fromStdString(*bytes)) : std::nullopt,
                                    entrySymbol(m_source), size, TessraColors::accent());
    icon->setObjectName(QStringLiteral("entryIcon"));
    icon->setFixedSize(size, size);
    m_icon = icon;
    return icon;
}

void MarketPluginView::showIcon()
{
    const std::string* bytes = modelIcon();
    // Nothing to do when the same bytes are drawn already, or when there were none and still are
    // none. An empty optional never equals real bytes, so a first icon gets through, and so does
    // the loss of one, which brings back the symbol.
    if (!m_icon || (bytes ? m_iconBytes == *bytes : !m_iconBytes))
        return;
    // Saved first, because makeIcon overwrites m_icon.
    QWidget* old = m_icon;
    // replaceWidget also searches nested layouts by default, which the card relies on: its icon
    // sits in the header inside the stack. It does not delete the old widget, so that follows
    // separately.
    QWidget* icon = makeIcon(m_style == Style::card ? kCardIconSize : kRowIconSize);
    // The layout hands back the old icon's item, which is ours to delete.
    delete m_content->layout()->replaceWidget(old, icon);
    delete old;
    // Shown now rather than on the next turn, so the entry never lacks its icon.
    icon->show();
}

TitleLineLayout* MarketPluginView::makeTitleLine(const QFont& font)
{
    return new TitleLineLayout(makeElided(displayName(m_source), font, TessraTextTone::primary, 1, "entryName"));
}

void MarketPluginView::addStatePills(TitleLineLayout* line)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    // The two pills are independent, so an installed plug-in with a pending update can show both,
    // in this order.
    if (m_model->installation(m_source.id())) {
        auto* pill = new StatusPill(MarketText::host("market.status.installed"), TessraColors::green(scheme));
        pill->setObjectName(QStringLiteral("installedPill"));
        line->addPill(pill);
    }
    if (m_model->update(m_source.id())) {
        auto* pill = new StatusPill(MarketText::host("market.status.updateAvailable"), TessraColors::orange(scheme));
        pill->setObjectName(QStringLiteral("updatePill"));
        line->addPill(pill);
    }
}

void MarketPluginView::addRiskBadges(QBoxLayout* line, const std::vector<PluginPermissionDeclaration>& summary)
{
    for (const PluginPermissionDeclaration& declaration : summary) {
        auto* badge = new RiskBadge(declaration.risk);
        badge->setProperty("capability", QString::fromStdString(declaration.id));
        line->addWidget(badge);
    }
}

QWidget* MarketPluginView::makeCard()
{
    auto* card = new QWidget;
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(kCardSpacing);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(makeIcon(kCardIconSize), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(kCardTextSpacing);
    TitleLineLayout* title = makeTitleLine(cardTitleFont());
    auto* repository = new StatusPill(QString::fromStdString(m_source.repository.name),
                                      TessraColors::secondaryText(TessraAppearance::shared().scheme()));
    repository->setObjectName(QStringLiteral("repositoryPill"));
    title->addPill(repository);
    addStatePills(title);
    texts->addLayout(title);
    texts->addWidget(MarketText::label(QString::fromStdString(m_source.plugin.publisher.name), TessraFonts::system(11),
                              TessraTextTone::secondary, 1, "entryPublisher"));
    // These are the 2 pixels that cardHeight adds by hand; change both together.
    texts->addSpacing(2);
    texts->addWidget(makeElided(displayDescription(m_source), TessraFonts::system(12), TessraTextTone::secondary,
                                kDescriptionLines, "entryDescription"));
    header->addLayout(texts, 1);
    header->addSpacing(4);
    stack->addLayout(header);

    auto* permissions = new QHBoxLayout;
    permissions->setSpacing(6);
    const auto summary = permissionSummary(m_source);
    // The line keeps its place and fixed height even without permissions, so the content of such a
    // card lines up with that of its neighbours.
    if (summary.empty())
        permissions->addWidget(MarketText::label(MarketText::host("market.noPermissions"), TessraFonts::system(10), TessraTextTone::secondary,
                                        1, "noPermissions"));
    else
        addRiskBadges(permissions, summary);
    permissions->addStretch(1);
    auto* permissionLine = new QWidget;
    permissionLine->setObjectName(QStringLiteral("permissionLine"));
    permissionLine->setFixedHeight(kPermissionLineHeight);
    permissionLine->setLayout(permissions);
    permissions->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(permissionLine);

    stack->addSpacing(kFooterGap);
    // Takes up whatever the fixed height leaves over, for instance when the minimum height wins,
    // and so holds the footer at the bottom.
    stack->addStretch(1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    footer->addWidget(MarketText::label(versionText(m_source), MarketText::monospaced(11, QFont::Medium),
                               TessraTextTone::secondary, 1, "entryVersion"));
    if (const auto size = sizeText(m_source))
        footer->addWidget(MarketText::label(*size, TessraFonts::system(11), TessraTextTone::secondary, 1, "entrySize"));
    footer->addStretch(1);
    footer->addSpacing(8);
    footer->addWidget(makeActionArea());
    stack->addLayout(footer);
    return card;
}

QWidget* MarketPluginView::makeRow()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);
    line->addWidget(makeIcon(kRowIconSize));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    TitleLineLayout* title = makeTitleLine(TessraFonts::system(14, QFont::DemiBold));
    addStatePills(title);
    texts->addLayout(title);
    texts->addWidget(makeElided(displayDescription(m_source), TessraFonts::system(11.5), TessraTextTone::secondary, 1,
                                "entryDescription"));

    // A row has no repository pill; the repository is named in this line instead, next to the
    // publisher. An empty permission summary adds nothing here, unlike on the card.
    auto* details = new QHBoxLayout;
    details->setSpacing(8);
    const QFont detailFont = TessraFonts::system(10.5);
    details->addWidget(MarketText::label(QString::fromStdString(m_source.plugin.publisher.name), detailFont,
                                TessraTextTone::secondary, 1, "entryPublisher"));
    details->addWidget(MarketText::label(QStringLiteral("·"), detailFont, TessraTextTone::tertiary, 1, "entrySeparator"));
    details->addWidget(MarketText::label(QString::fromStdString(m_source.repository.name), detailFont, TessraTextTone::secondary,
                                1, "entryRepository"));
    details->addWidget(MarketText::label(versionText(m_source), MarketText::monospaced(10.5, QFont::Medium),
                                TessraTextTone::secondary, 1, "entryVersion"));
    if (const auto size = sizeText(m_source))
        details->addWidget(MarketText::label(*size, detailFont, TessraTextTone::secondary, 1, "entrySize"));
    addRiskBadges(details, permissionSummary(m_source));
    details->addStretch(1);
    texts->addLayout(details);
    line->addLayout(texts, 1);

    line->addSpacing(12);
    line->addWidget(makeActionArea());
    return row;
}

QWidget* MarketPluginView::makeActionArea()
{
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("actionArea"));
    auto* line = new QHBoxLayout(area);
    line->setContentsMargins(0, 0, 0, 0);
    const std::string& id = m_source.id();

    // Tested before the installation, so while work on the plug-in runs there is no button to
    // start it again.
    if (m_model->busy().contains(id)) {
        line->setSpacing(6);
        auto* spinner = new TessraProgressSpinner(14);
        spinner->setObjectName(QStringLiteral("busyIndicator"));
        line->addWidget(spinner);
        const auto progress = m_model->progress().find(id);
        const QString shown = progress != m_model->progress().end() ? QString::fromStdString(progress->second)
                                                                    : MarketText::host("action.processing");
        line->addWidget(MarketText::label(shown, TessraFonts::caption(), TessraTextTone::secondary, 1, "progressText"));
        return area;
    }

    const std::optional<PluginInstallation> installation = m_model->installation(id);
    if (!installation) {
        auto* install =
            new TessraGlassActionButton(MarketText::host("action.install"), QStringLiteral("arrow.down.circle"), TessraColors::accent(), true);
        install->setObjectName(QStringLiteral("installButton"));
        // Reads m_source at the time of the click, so it passes on the source that setSource
        // stored last.
        connect(install, &QAbstractButton::clicked, this, [this] { m_model->install(m_source, std::nullopt); });
        line->addWidget(install);
        return area;
    }

    line->setSpacing(8);
    const std::string installedID = installation->manifest.id;
    auto* open = new TessraGlassActionButton(MarketText::host("action.open"), QStringLiteral("arrow.up.forward.app"), std::nullopt, true);
    open->setObjectName(QStringLiteral("openButton"));
    // A plug-in can be installed without having a navigation entry to open. The button is enabled
    // once one appears, through the rebuild on navigationEntriesChanged.
    open->setEnabled(m_model->navigationEntry(installedID).has_value());
    connect(open, &QAbstractButton::clicked, this,
            [this, installedID] { m_model->setSelection(TessraAppModel::Selection::tool(installedID)); });
    line->addWidget(open);
    if (m_model->update(id)) {
        auto* update =
            new TessraGlassActionButton(MarketText::host("action.update"), QStringLiteral("arrow.up.circle"), TessraColors::accent(), true);
        update->setObjectName(QStringLiteral("updateButton"));
        // Captures its own copy of the record, because the local optional is gone by the time of
        // the click.
        connect(update, &QAbstractButton::clicked, this, [this, record = *installation] { m_model->update(record); });
        line->addWidget(update);
    }
    return area;
}

void MarketPluginView::paintEvent(QPaintEvent* event)
{
    // The panel paints first, so the outline lies on top of its surface.
    TessraGlassPanel::paintEvent(event);
    if (!m_isHovering)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = radiusOf(m_style);
    QPen pen(TessraColors::withOpacity(TessraColors::accent(), kHoverOutlineOpacity), 1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Stroked inside the border: half the line width in from the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void MarketPluginView::enterEvent(QEnterEvent* event)
{
    TessraGlassPanel::enterEvent(event);
    // The flag belongs to the entry and not to its content, so the outline survives a rebuild
    // under the pointer. The repaint must be asked for, since paintEvent is where the flag takes
    // effect.
    m_isHovering = true;
    update();
}

void MarketPluginView::leaveEvent(QEvent* event)
{
    TessraGlassPanel::leaveEvent(event);
    m_isHovering = false;
    update();
}

} // namespace tessra
