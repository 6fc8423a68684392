/*
 * Shows one install request in a modal dialog and turns its buttons into calls on the model. The
 * constructor and five model signals run rebuild(), which reads the model again and swaps in a
 * whole new content widget, so the widgets never need updating one by one. Until the model has a
 * market entry with a version for the stable channel, a loading line stands in for the details.
 * Install, update and open call the model first and then accept(); that and the cancel button's
 * reject() both end in done(), which withdraws the request.
 */
#include "Tessra/Pages/Market/InstallSheet.h"

#include "InterfaceKit/TessraUICore/PluginIconView.h"
#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraDivider.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/ByteCountText.h"
#include "Tessra/Pages/Common/CategorySymbol.h"
#include "Tessra/Pages/Common/PageText.h"
#include "Tessra/Pages/Common/SheetKeys.h"
#include "Tessra/Pages/Market/PermissionText.h"
#include "Tessra/Pages/Market/MarketPluginView.h"
#include "Tessra/Pages/Market/MarketText.h"
#include "Tessra/Pages/Market/RiskBadge.h"
#include "Tessra/Pages/Market/SheetButtons.h"
#include "Tessra/Pages/Market/SheetScrollArea.h"
#include "TessraCore/Foundation/L10n.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kMargin = 24;
constexpr int kSpacing = 18;

/// A text with a system symbol before it, in the version line's font and colour.
QWidget* symbolLabel(const QString& content, const QString& symbol, const char* name)
{
    auto* label = new QWidget;
    label->setObjectName(QString::fromLatin1(name));
    auto* line = new QHBoxLayout(label);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(new TessraSymbolView(symbol, 11, &TessraColors::secondaryText));
    line->addWidget(MarketText::label(content, TessraFonts::system(11), TessraTextTone::secondary, 1, "labelText"));
    return label;
}

// No version gives an empty list, the same result as a version that asks for no permissions.
std::vector<PluginPermissionDeclaration> requestedPermissions(const std::optional<CatalogVersion>& version)
{
    return version ? version->manifest.permissions : std::vector<PluginPermissionDeclaration>{};
}

} // namespace

InstallSheet::InstallSheet(TessraAppModel* model, TessraAppModel::InstallRequest request, QWidget* parent)
    : QDialog(parent), m_model(model), m_request(std::move(request))
{
    setObjectName(QStringLiteral("installSheet"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Ties the dialog to the size its layout asks for, so it grows and shrinks when rebuild()
    // swaps the content.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The braced list compiles only because these signals share one pointer type; a signal with
    // other parameters needs its own connect().
    for (auto changed : {&TessraAppModel::marketChanged, &TessraAppModel::installedChanged,
                         &TessraAppModel::updatesChanged, &TessraAppModel::busyChanged, &TessraAppModel::iconsChanged})
        connect(m_model, changed, this, &InstallSheet::rebuild);
    rebuild();
}

// Each rebuildContent() creates new buttons, so the pass that leaves none of them the default has
// to run after it, every time.
void InstallSheet::rebuild()
{
    rebuildContent();
    SheetKeys::makeNoButtonTheDefault(*this);
}

// Withdraws the request only if the model still holds the one this sheet was made for. If the
// model has moved on to a request for another plug-in by the time this sheet closes, the two
// differ and the newer request stays.
void InstallSheet::done(int result)
{
    QDialog::done(result);
    if (m_model->installRequest() == m_request)
        m_model->setInstallRequest(std::nullopt);
}

// Builds the new content completely before it touches the one on show. The entry and the
// installation are copied from the model once and handed to both the header and the buttons, so
// the two cannot disagree within one build.
void InstallSheet::rebuildContent()
{
    const std::optional<CatalogPluginSource> entry = m_model->marketEntry(m_request.id);
    const std::optional<CatalogVersion> latest =
        entry ? entry->plugin.latest(UpdateChannel::stable) : std::optional<CatalogVersion>{};
    const std::optional<PluginInstallation> installation = m_model->installation(m_request.id);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("installSheetContent"));
    content->setFixedWidth(kWidth);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    stack->setSpacing(kSpacing);
    // Everything above the buttons scrolls when the sheet would outgrow its screen.
    auto* scroll = new SheetScrollArea(kWidth - 2 * kMargin, kSpacing);
    QVBoxLayout* bodyStack = scroll->body();
    bodyStack->addWidget(makeHeader(entry, installation));
    // Both are needed: an entry without a version for the stable channel waits too, although the
    // header can already show its name.
    if (entry && latest)
        bodyStack->addWidget(makeDetails(*entry, *latest));
    else
        bodyStack->addWidget(makeWaiting());
    stack->addWidget(scroll);
    auto* divider = new TessraDivider;
    stack->addWidget(divider);
    QWidget* buttons = makeButtons(entry, installation);
    stack->addWidget(buttons);
    // What is left for the scrolling part: the limit less the top and bottom margins (2 × 24 =
    // 48), the two gaps between the three items of the stack (2 × 18 = 36), the divider and the
    // buttons. With a limit of 800, a divider of 1 and buttons of 32, that leaves 683. Another
    // item in the stack would need its height and one more gap taken off here. The buttons must
    // exist by now, since their size hint is part of the sum.
    scroll->fitHeight(SheetScrollArea::heightLimit(parentWidget()) - 2 * kMargin - 2 * kSpacing
                      - divider->sizeHint().height() - buttons->sizeHint().height());

    if (m_content) {
        // The old content may hold the button whose click led here.
        m_content->hide();
        // The old content lives on until control is back in the event loop; being hidden, it takes
        // no room in the layout meanwhile.
        m_content->deleteLater();
    }
    m_content = content;
    this->layout()->addWidget(content);
    // A child added to a dialog that is already visible does not appear at once by itself.
    content->show();
}

// Works without an entry too: the title is then the requested id, the publisher is left out, and
// the symbol is chosen without a name or a category.
QWidget* InstallSheet::makeHeader(const std::optional<CatalogPluginSource>& entry,
                                  const std::optional<PluginInstallation>& installation)
{
    auto* header = new QWidget;
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);

    std::optional<QByteArray> iconData;
    if (const auto found = m_model->icons().find(m_request.id); found != m_model->icons().end())
        iconData = QByteArray::fromStdString(found->second);
    std::optional<std::string> symbolName;
    // Without an entry the conditional gives an empty optional, so `latest` has to be tested
    // before its manifest is read. The navigation part can be absent as well, and then symbolName
    // stays empty.
    if (const auto latest = entry ? entry->plugin.latest(UpdateChannel::stable) : std::nullopt; latest && latest->manifest.navigation)
        symbolName = latest->manifest.navigation->icon;
    const QString symbol = pluginSymbol(symbolName, entry ? std::optional(entry->plugin.category) : std::nullopt);
    auto* icon = new PluginIconView(std::move(iconData), symbol, 56, TessraColors::accent());
    icon->setObjectName(QStringLiteral("sheetIcon"));
    icon->setFixedSize(56, 56);
    line->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    // The name the card shows, which is the one the install is confirmed under.
    const QString name = entry ? MarketPluginView::displayName(*entry) : QString::fromStdString(m_request.id);
    texts->addWidget(MarketText::label(name, TessraFonts::system(15, QFont::Bold),
                              TessraTextTone::primary, 2, "sheetTitle"));
    auto* subtitle = new QHBoxLayout;
    subtitle->setSpacing(8);
    if (entry)
        subtitle->addWidget(MarketText::label(QString::fromStdString(entry->plugin.publisher.name), TessraFonts::system(12),
                                     TessraTextTone::secondary, 1, "sheetPublisher"));
    // Depends on the installation alone, so the pill can show while the market entry is still
    // awaited.
    if (installation) {
        auto* pill = new StatusPill(
            QString::fromStdString(L10n::format("components.install.installed", {L10n::isolated(installation->activeVersion)})),
            TessraColors::green(TessraAppearance::shared().scheme()));
        pill->setObjectName(QStringLiteral("installedPill"));
        subtitle->addWidget(pill);
    }
    subtitle->addStretch(1);
    texts->addLayout(subtitle);
    line->addLayout(texts, 1);
    return header;
}

// Called only when both the entry and its version exist. The version, size, channel and
// permissions all come from that one version, so they describe the same package; the description
// comes from the entry.
QWidget* InstallSheet::makeDetails(const CatalogPluginSource& entry, const CatalogVersion& version)
{
    auto* details = new QWidget;
    details->setObjectName(QStringLiteral("sheetDetails"));
    auto* stack = new QVBoxLayout(details);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    stack->addWidget(MarketText::label(QString::fromStdString(entry.plugin.description), TessraFonts::callout(),
                              TessraTextTone::secondary, 4, "sheetDescription"));

    auto* versionLine = new QHBoxLayout;
    versionLine->setSpacing(14);
    // A version of 1.4.0 reads "v1.4.0".
    versionLine->addWidget(
        symbolLabel(QStringLiteral("v") + QString::fromStdString(version.version), QStringLiteral("tag"), "sheetVersion"));
    versionLine->addWidget(symbolLabel(ByteCountText::file(version.size), QStringLiteral("internaldrive"), "sheetSize"));
    versionLine->addWidget(symbolLabel(PageText::channelName(version.channel), QStringLiteral("shippingbox"), "sheetChannel"));
    versionLine->addStretch(1);
    stack->addLayout(versionLine);
    stack->addWidget(makePermissions(requestedPermissions(version)));
    return details;
}

// The heading is shown in either case. Below it comes one row for each declaration, in the order
// of the manifest, or a single line saying that there are none.
QWidget* InstallSheet::makePermissions(const std::vector<PluginPermissionDeclaration>& permissions)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("sheetPermissions"));
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(MarketText::label(MarketText::host("components.install.permissions"), TessraFonts::system(13, QFont::DemiBold),
                              TessraTextTone::primary, 1, "permissionsHeading"));
    if (permissions.empty()) {
        stack->addWidget(MarketText::label(MarketText::host("components.install.noPermissions"), TessraFonts::callout(),
                                  TessraTextTone::secondary, 0, "noPermissions"));
        return block;
    }
    for (const PluginPermissionDeclaration& declaration : permissions) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("permissionRow"));
        // The rows share one object name, so the permission's id is kept as a property that tells
        // them apart.
        row->setProperty("capability", QString::fromStdString(declaration.id));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        // Aligned to the top so that the badge stays beside the capability's name when the reason
        // below it takes several lines.
        line->addWidget(RiskBadge::inColumn(declaration.risk), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(MarketText::label(QString::fromStdString(PermissionText::capabilityName(declaration.id)),
                                  TessraFonts::system(12, QFont::DemiBold), TessraTextTone::primary, 0, "capabilityName"));
        texts->addWidget(MarketText::label(QString::fromStdString(PermissionText::reason(declaration, m_request.id)),
                                  TessraFonts::caption(), TessraTextTone::secondary, 0, "capabilityReason"));
        line->addLayout(texts, 1);
        stack->addWidget(row);
    }
    return block;
}

// Stands in for the details until a rebuild finds an entry and a version; nothing here has to be
// stopped or updated, as the rebuild replaces the whole content. The equal stretches at both ends
// centre the spinner and its text.
QWidget* InstallSheet::makeWaiting()
{
    auto* waiting = new QWidget;
    waiting->setObjectName(QStringLiteral("sheetWaiting"));
    auto* line = new QHBoxLayout(waiting);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addStretch(1);
    line->addWidget(new TessraProgressSpinner(14));
    line->addWidget(MarketText::label(MarketText::host("components.install.loading"), TessraFonts::system(TessraFonts::kBody),
                             TessraTextTone::secondary, 1, "loadingText"));
    line->addStretch(1);
    return waiting;
}

// The installation decides first. Not installed and no entry gives cancel alone; not installed
// with an entry adds install; installed gives open, preceded by update if the model has one. An
// installed plug-in can therefore be opened from here even when the market has no entry for it.
QWidget* InstallSheet::makeButtons(const std::optional<CatalogPluginSource>& entry,
                                   const std::optional<PluginInstallation>& installation)
{
    auto* buttons = new QWidget;
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);

    QAbstractButton* cancel = SheetButtons::cancel();
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    line->addWidget(cancel);
    line->addStretch(1);

    if (!installation) {
        if (!entry)
            return buttons;
        QAbstractButton* install = SheetButtons::prominent(MarketText::host("action.install"), QStringLiteral("arrow.down.circle"));
        install->setObjectName(QStringLiteral("installButton"));
        install->setMinimumWidth(kActionMinimumWidth);
        // Read once per build; busyChanged rebuilds the sheet, which keeps the state current.
        install->setEnabled(!m_model->busy().contains(m_request.id));
        // The entry is copied into the handler because `entry` refers to a local of
        // rebuildContent(), which is gone when the click comes.
        connect(install, &QAbstractButton::clicked, this, [this, source = *entry] {
            // If this call makes the model emit one of the connected signals, rebuild() runs
            // inside this handler and replaces the content that holds the button. The button
            // outlives the handler because the old content goes through deleteLater().
            m_model->install(source, std::nullopt);
            accept();
        });
        line->addWidget(install);
        return buttons;
    }

    // Two overloads are in play: given an id, the result only tells whether there is an update to
    // offer; the handler below passes the installation record to the other one to act on it.
    if (m_model->update(m_request.id)) {
        QAbstractButton* update =
            SheetButtons::bordered(MarketText::host("components.install.update"), QStringLiteral("arrow.up.circle"));
        update->setObjectName(QStringLiteral("updateButton"));
        connect(update, &QAbstractButton::clicked, this, [this, record = *installation] {
            m_model->update(record);
            accept();
        });
        line->addWidget(update);
    }
    QAbstractButton* open = SheetButtons::prominent(MarketText::host("components.install.open"), QStringLiteral("arrow.up.forward.app"));
    open->setObjectName(QStringLiteral("openButton"));
    open->setMinimumWidth(kActionMinimumWidth);
    // Only the id is copied, as that is all the selection needs. The selection changes before the
    // sheet closes.
    connect(open, &QAbstractButton::clicked, this, [this, id = installation->manifest.id] {
        m_model->setSelection(TessraAppModel::Selection::tool(id));
        accept();
    });
    line->addWidget(open);
    return buttons;
}

} // namespace tessra
