/*
 * Builds a scrolling page once and then keeps it current from the model's signals: each refresh
 * method rereads the model and overwrites its own section. The tool grid takes more steps.
 * refreshTools makes one slot for each navigation entry, and before the first paint all but the
 * first hold an empty placeholder. makeTilesInView swaps the visible placeholders for tiles when
 * the grid is shown, and finishTiles swaps the rest after the paint and fills m_tiles. clearTools
 * drops all of it before the next rebuild.
 */
#include "Tessra/Pages/Home/HomePage.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassActionButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Platform/Qt/RunAsync.h"
#include "Platform/Shell/UrlOpener.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/AdaptiveGridLayout.h"
#include "Tessra/Pages/Common/CategorySymbol.h"
#include "Tessra/Pages/Common/ContentUnavailableView.h"
#include "Tessra/Pages/Common/PageText.h"
#include "Tessra/Pages/Common/PageRules.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/Home/AppUpdateCard.h"
#include "Tessra/Pages/Home/HomeToolTile.h"
#include "Tessra/Pages/Manager/ModelIcons.h"
#include "Tessra/Pages/Manager/PluginPageParts.h"
#include "Tessra/Pages/Manager/PluginUpdatesPanel.h"
#include "Tessra/Pages/Update/ApplicationIconView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayoutItem>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace tessra {

using PageText::localized;
using PageText::utf8;

namespace {

using PageRules::kPagePadding;
constexpr int kSectionSpacing = 26;
constexpr int kUpdatesPadding = 16;
constexpr int kToolbarButtonSize = 28;
constexpr double kErrorToastSeconds = 4;

/// Hands the URL to the desktop; throws what the opener reports. Blocks while xdg-open
/// runs: called on a worker.
void openWithDesktop(const std::string& url)
{
    (void)UrlOpener().open(url);
}

} // namespace

// The model must not be null, as the constructor connects to it and reads it. An empty openURL is
// replaced by the desktop opener, so m_openURL can be called without a check.
HomePage::HomePage(TessraAppModel* model, QWidget* parent, OpenURL openURL)
    : QWidget(parent), m_model(model), m_openURL(openURL ? std::move(openURL) : OpenURL(&openWithDesktop))
{
    setObjectName(QStringLiteral("homePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new PageToolbar(localized("home.title"), this);
    makeToolbar();
    layout->addWidget(m_toolbar);

    // The content is filled once it is in the scroll area, which measures what it is given.
    auto* content = new QWidget;
    m_scroll = PluginPageParts::makeScrollArea(content, this);
    fillContent(content);
    m_scroll->setObjectName(QStringLiteral("homeScroll"));
    layout->addWidget(m_scroll, 1);
    // Tiles below the fold are made right after the page's first paint (see refreshTools).
    m_toolGrid->installEventFilter(this);
    // Installed after m_scroll and m_toolGrid are set, because eventFilter compares against the
    // grid and dereferences the scroll area.
    m_scroll->viewport()->installEventFilter(this);

    connect(m_model, &TessraAppModel::appUpdateChanged, this, &HomePage::refreshAppUpdate);
    connect(m_model, &TessraAppModel::appUpdatePhaseChanged, this, &HomePage::refreshAppUpdate);
    // An update row combines the update, the installed record's name, the icon and the busy state,
    // so a change to any of the four redraws the rows.
    for (auto changed : {&TessraAppModel::updatesChanged, &TessraAppModel::busyChanged, &TessraAppModel::installedChanged,
                         &TessraAppModel::iconsChanged}) {
        connect(m_model, changed, this, &HomePage::refreshUpdates);
    }
    connect(m_model, &TessraAppModel::navigationEntriesChanged, this, &HomePage::refreshTools);
    // New icons go into the existing tiles; the grid is not rebuilt for them.
    connect(m_model, &TessraAppModel::iconsChanged, this, &HomePage::showToolIcons);

    // The signals report changes, so the state the model already has is read once by hand.
    refreshAppUpdate();
    refreshUpdates();
    refreshTools();
}

void HomePage::makeToolbar()
{
    m_toolbar->addTrailing(PluginPageParts::makeUpdateAllButton(*m_model, m_toolbar));

    auto* folder = new TessraGlassIconButton(QStringLiteral("folder"), localized("action.open"), kToolbarButtonSize, m_toolbar);
    folder->setObjectName(QStringLiteral("openFolderButton"));
    connect(folder, &TessraGlassIconButton::clicked, this, &HomePage::openDataFolder);
    m_toolbar->addTrailing(folder);

    auto* refresh = new TessraGlassIconButton(QStringLiteral("arrow.clockwise"), localized("home.refreshCatalog"),
                                              kToolbarButtonSize, m_toolbar);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    connect(refresh, &TessraGlassIconButton::clicked, this, [this] { m_model->refresh(true); });
    m_toolbar->addTrailing(refresh);
}

void HomePage::fillContent(QWidget* content)
{
    content->setObjectName(QStringLiteral("homeContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kPagePadding, kPagePadding, kPagePadding, kPagePadding);
    column->setSpacing(kSectionSpacing);
    column->addWidget(makeHeader());

    m_appUpdate = new AppUpdateCard(content);
    connect(m_appUpdate, &AppUpdateCard::openRequested, this, [this] { m_model->setShowAppUpdateSheet(true); });
    column->addWidget(m_appUpdate);

    m_updates = new PluginUpdatesPanel(kUpdatesPadding, content);
    connect(m_updates, &PluginUpdatesPanel::updateRequested, this, [this](const QString& pluginID) {
        // The record is looked up at the click, not when the row was drawn; if the plug-in is no
        // longer installed, the click does nothing.
        if (const std::optional<PluginInstallation> record = m_model->installation(pluginID.toStdString()))
            m_model->update(*record);
    });
    column->addWidget(m_updates);
    column->addWidget(makeTools());
    // Takes the spare height, so a short page stays at the top instead of spreading its sections.
    column->addStretch(1);
}

QWidget* HomePage::makeHeader()
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("homeHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->setAlignment(Qt::AlignTop);
    row->addWidget(new ApplicationIconView(56, header), 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* name = new TessraText(localized("Tessra"), header);
    name->setObjectName(QStringLiteral("productName"));
    name->setTextFont(TessraFonts::system(30, QFont::Bold));
    texts->addWidget(name);
    auto* tagline = new TessraText(localized("home.tagline"), header);
    tagline->setObjectName(QStringLiteral("homeTagline"));
    tagline->setTextFont(TessraFonts::callout());
    tagline->setTone(TessraTextTone::secondary);
    texts->addWidget(tagline);
    row->addLayout(texts, 1);
    return header;
}

QWidget* HomePage::makeTools()
{
    auto* tools = new QWidget;
    tools->setObjectName(QStringLiteral("toolsSection"));
    auto* column = new QVBoxLayout(tools);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* heading = new TessraText(localized("sidebar.section.tools"), tools);
    heading->setObjectName(QStringLiteral("toolsHeading"));
    heading->setTextFont(TessraFonts::system(17, QFont::Bold));
    column->addWidget(heading);

    m_toolGrid = new QWidget(tools);
    m_toolGrid->setObjectName(QStringLiteral("toolGrid"));
    m_toolLayout = new AdaptiveGridLayout(kMinimumTileWidth, kTileSpacing, m_toolGrid);
    column->addWidget(m_toolGrid);

    // Sits in the same column as the grid; refreshTools shows one of the two and hides the other.
    m_toolsEmpty = PluginPageParts::makeMarketEmptyState(*m_model, "home.empty.title", QStringLiteral("puzzlepiece.extension"),
                                                         "home.empty.description", "home.empty.action",
                                                         kEmptyStateHeight, tools);
    m_toolsEmpty->setObjectName(QStringLiteral("homeEmpty"));
    column->addWidget(m_toolsEmpty);
    return tools;
}

void HomePage::openDataFolder()
{
    const std::filesystem::path root = m_model->services().paths().root();
    const std::string url = QUrl::fromLocalFile(QString::fromStdString(root.string())).toString(QUrl::FullyEncoded).toStdString();
    // xdg-open may take its time: on a worker; a folder that does not open is said so.
    runAsync(
        this, [open = m_openURL, url] { open(url); },
        [this, root](AsyncResult<void> result) {
            // An exception thrown by the opener ends up here as the result's error; success shows
            // nothing.
            if (result.error())
                m_model->toasts().error(PageText::formatted("home.openFolderFailed", {root.string()}), kErrorToastSeconds);
        });
}

void HomePage::refreshAppUpdate()
{
    const std::optional<AppReleaseInfo>& release = m_model->appUpdate();
    m_appUpdate->setVisible(release.has_value());
    // Without a release the card is merely hidden and keeps its old text, which setRelease
    // overwrites before it matters again.
    if (release)
        m_appUpdate->setRelease(*release, m_model->appUpdatePhase());
}

void HomePage::refreshUpdates()
{
    const std::vector<PluginUpdate>& updates = m_model->updates();
    m_updates->setVisible(!updates.empty());
    // Taken over all plug-ins, not just those listed. If A is being updated and B waits, A's row
    // gets busy and anyBusy, while B's gets anyBusy alone.
    const bool anyBusy = !m_model->busy().empty();
    std::vector<PluginUpdateRow::Content> rows;
    rows.reserve(updates.size());
    for (const PluginUpdate& update : updates) {
        const std::optional<PluginInstallation> record = m_model->installation(update.id);
        // An update without an installed record is listed under its id and offers no button, since
        // the handler of updateRequested would find nothing to update.
        rows.push_back({.update = update,
                        .name = record ? utf8(record->name()) : utf8(update.id),
                        .iconData = modelIconData(*m_model, update.id),
                        .busy = m_model->busy().contains(update.id),
                        .anyBusy = anyBusy,
                        .offersButton = record.has_value()});
    }
    m_updates->setContent(PageText::formatted("home.updates.available", {static_cast<std::int64_t>(updates.size())}),
                          rows);
}

// Goes through m_slots rather than m_tiles, which stays empty until finishTiles has run.
void HomePage::showToolIcons()
{
    // A refresh announces icons in batches: each tile decodes only an icon of its own that changed.
    // Tiles not made yet read the model's icon when they are.
    for (const ToolSlot& slot : m_slots)
        if (slot.tile)
            slot.tile->setIconData(modelIconData(*m_model, slot.tile->pluginID()));
}

// The tile is a child of the grid but is neither laid out nor shown here; the callers do both.
HomeToolTile* HomePage::makeTile(const NavigationEntry& entry)
{
    const std::optional<PluginInstallation> installation = m_model->installation(entry.pluginID);
    auto* tile = new HomeToolTile(entry, modelIconData(*m_model, entry.pluginID),
                                  pluginSymbol(entry.icon, installation ? installation->manifest.category : std::nullopt),
                                  m_toolGrid);
    // The id is captured by value, because the entry belongs to a slot that the next refresh
    // destroys.
    connect(tile, &HomeToolTile::clicked, this,
            [this, pluginID = entry.pluginID] { m_model->setSelection(TessraAppModel::Selection::tool(pluginID)); });
    return tile;
}

void HomePage::clearTools()
{
    // Deleting a layout item leaves its widget alive, so the widgets are disposed of separately
    // below.
    while (QLayoutItem* item = m_toolLayout->takeAt(0))
        delete item;
    for (ToolSlot& slot : m_slots) {
        for (QWidget* widget : {static_cast<QWidget*>(slot.tile), slot.place}) {
            if (widget) {
                // deleteLater keeps the widget until control returns to the event loop, so a tile
                // whose click led to this refresh is not destroyed under its own signal. Hiding it
                // first keeps it from being drawn meanwhile.
                widget->hide();
                widget->deleteLater();
            }
        }
    }
    m_slots.clear();
    // Emptying m_tiles also tells finishTiles that there is work to do again.
    m_tiles.clear();
}

void HomePage::refreshTools()
{
    clearTools();
    const std::vector<NavigationEntry>& entries = m_model->navigationEntries();
    // Each slot copies its entry, so a tile made later does not depend on the model's list staying
    // as it is.
    for (const NavigationEntry& entry : entries)
        m_slots.push_back({.entry = entry});
    // Before the page's first paint only the first tile is made; the others wait as
    // empty places of its height, the grid makes those in view when it shows, and the
    // rest follow right after that paint (see finishTiles).
    const bool deferred = !m_painted && !m_toolGrid->isVisible();
    int placeHeight = 0;
    for (ToolSlot& slot : m_slots) {
        // The first slot finds placeHeight at 0 and makes a real tile to measure. With five
        // entries and a tile hint of 80, the other four get placeholders 80 high when deferred;
        // otherwise all five become tiles.
        if (!deferred || placeHeight == 0) {
            slot.tile = makeTile(slot.entry);
            placeHeight = slot.tile->sizeHint().height();
            m_toolLayout->addWidget(slot.tile);
            continue;
        }
        slot.place = new QWidget(m_toolGrid);
        slot.place->setFixedHeight(placeHeight);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A hidden widget normally counts as empty to a layout. Retaining its size keeps its cell,
        // so the grid has its full height from the start and each placeholder has a usable
        // position.
        policy.setRetainSizeWhenHidden(true);
        slot.place->setSizePolicy(policy);
        slot.place->hide();
        m_toolLayout->addWidget(slot.place);
    }
    m_toolGrid->setVisible(!entries.empty());
    m_toolsEmpty->setVisible(entries.empty());
    // Here every slot already has its tile, so this call just shows them if the grid is visible
    // and records them in m_tiles.
    if (!deferred)
        finishTiles();
}

void HomePage::makeTilesInView()
{
    const QRect view = m_scroll->viewport()->rect();
    bool made = false;
    for (ToolSlot& slot : m_slots) {
        if (slot.tile)
            continue;
        // A hidden placeholder still has the geometry the layout gave it. In a viewport 600 high,
        // one at y 580 shows its upper edge and gets a tile, while one at y 674 has to wait.
        const QRect place(slot.place->mapTo(m_scroll->viewport(), QPoint(0, 0)), slot.place->size());
        if (!place.intersects(view))
            continue;
        slot.tile = makeTile(slot.entry);
        // Takes over the placeholder's geometry, so the tile is in position for this frame without
        // waiting for another layout pass.
        slot.tile->setGeometry(slot.place->geometry());
        slot.tile->show();
        slot.place->deleteLater();
        // From here the slot holds a tile and no place. The layout still has the old item, which
        // is why fillGrid must follow.
        slot.place = nullptr;
        made = true;
    }
    if (made)
        fillGrid();
}

void HomePage::fillGrid()
{
    // The tiles take the places of their slots in the grid, in the entries' order.
    while (QLayoutItem* item = m_toolLayout->takeAt(0))
        delete item;
    // addWidget appends, so a single new tile cannot go into the middle: with A, B and C, a new B
    // would land after C. Everything is therefore taken out and added again. Each slot must hold a
    // tile or a place.
    for (const ToolSlot& slot : m_slots)
        m_toolLayout->addWidget(slot.tile ? slot.tile : slot.place);
}

void HomePage::finishTiles()
{
    // A filled m_tiles means the present slots are done, so the timer and tiles() can both call
    // this in either order.
    if (!m_tiles.empty() || m_slots.empty())
        return;
    // Noted before the loop, which clears every place. If there were none, the layout already
    // holds the tiles in order and needs no refill.
    const bool placesLeft = std::ranges::any_of(m_slots, [](const ToolSlot& slot) { return slot.place != nullptr; });
    for (ToolSlot& slot : m_slots) {
        if (!slot.tile)
            slot.tile = makeTile(slot.entry);
        if (slot.place) {
            slot.tile->setGeometry(slot.place->geometry());
            slot.place->deleteLater();
            slot.place = nullptr;
        }
        // A widget made inside a visible parent does not appear by itself; if the grid is not
        // visible yet, its tiles appear along with it.
        if (m_toolGrid->isVisible())
            slot.tile->show();
        m_tiles.push_back(slot.tile);
    }
    if (placesLeft)
        fillGrid();
}

const std::vector<HomeToolTile*>& HomePage::tiles()
{
    // Makes the remaining tiles even before the first paint. The returned list holds until the
    // next refreshTools, which empties it and deletes the tiles.
    finishTiles();
    return m_tiles;
}

bool HomePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_toolGrid && event->type() == QEvent::Show && !m_painted) {
        // The grid has laid its places out: the tiles in view go into the first frame.
        makeTilesInView();
    } else if (watched == m_scroll->viewport() && event->type() == QEvent::Paint && !m_painted) {
        // Set before the paint is carried out, so later paints queue no further timers. The zero
        // timer fires from the event loop, after this paint event has been handled.
        m_painted = true;
        QTimer::singleShot(0, this, &HomePage::finishTiles);
    }
    // The filter merely watches: the grid and the viewport still receive both events.
    return QWidget::eventFilter(watched, event);
}

} // namespace tessra
