#include "Tessra/Pages/Home/HomePage.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassActionButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Platform/Shell/UrlOpener.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/AdaptiveGridLayout.h"
#include "Tessra/Pages/Common/ContentUnavailableView.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/Home/AppUpdateCard.h"
#include "Tessra/Pages/Home/HomeToolTile.h"
#include "Tessra/Pages/Manager/ModelIcons.h"
#include "Tessra/Pages/Manager/PageText.h"
#include "Tessra/Pages/Manager/PluginPageParts.h"
#include "Tessra/Pages/Manager/PluginUpdatesPanel.h"
#include "Tessra/Pages/Update/ApplicationIconView.h"
#include "TessraCore/Foundation/WorkerPool.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tessra {

using PageText::localized;
using PageText::utf8;

namespace {

constexpr int kPagePadding = 28;
constexpr int kSectionSpacing = 26;
constexpr int kUpdatesPadding = 16;
constexpr int kToolbarButtonSize = 28;

/// Hands the URL to the desktop on a worker: xdg-open may take its time, and what
/// becomes of the request does not matter here.
void openWithDesktop(const std::string& url)
{
    WorkerPool::global().submit([url] {
        try {
            (void)UrlOpener().open(url);
        } catch (const std::exception&) {
            // Nothing to report: a folder that does not open is left alone.
        }
    });
}

} // namespace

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
    // Tiles below the fold are shown right after the page's first paint (see refreshTools).
    m_toolGrid->installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);

    connect(m_model, &TessraAppModel::appUpdateChanged, this, &HomePage::refreshAppUpdate);
    connect(m_model, &TessraAppModel::appUpdatePhaseChanged, this, &HomePage::refreshAppUpdate);
    for (auto changed : {&TessraAppModel::updatesChanged, &TessraAppModel::busyChanged, &TessraAppModel::installedChanged,
                         &TessraAppModel::iconsChanged}) {
        connect(m_model, changed, this, &HomePage::refreshUpdates);
    }
    connect(m_model, &TessraAppModel::navigationEntriesChanged, this, &HomePage::refreshTools);
    connect(m_model, &TessraAppModel::iconsChanged, this, &HomePage::refreshTools);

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
        if (const std::optional<PluginInstallation> record = m_model->installation(pluginID.toStdString()))
            m_model->update(*record);
    });
    column->addWidget(m_updates);
    column->addWidget(makeTools());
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

    m_toolsEmpty = PluginPageParts::makeMarketEmptyState(*m_model, "home.empty.title", QStringLiteral("puzzlepiece.extension"),
                                                         "home.empty.description", "home.empty.action",
                                                         kEmptyStateHeight, tools);
    m_toolsEmpty->setObjectName(QStringLiteral("homeEmpty"));
    column->addWidget(m_toolsEmpty);
    return tools;
}

void HomePage::openDataFolder()
{
    const std::filesystem::path& root = m_model->services().paths().root();
    m_openURL(QUrl::fromLocalFile(QString::fromStdString(root.string())).toString(QUrl::FullyEncoded).toStdString());
}

void HomePage::refreshAppUpdate()
{
    const std::optional<AppReleaseInfo>& release = m_model->appUpdate();
    m_appUpdate->setVisible(release.has_value());
    if (release)
        m_appUpdate->setRelease(*release, m_model->appUpdatePhase());
}

void HomePage::refreshUpdates()
{
    const std::vector<PluginUpdate>& updates = m_model->updates();
    m_updates->setVisible(!updates.empty());
    const bool anyBusy = !m_model->busy().empty();
    std::vector<PluginUpdateRow::Content> rows;
    rows.reserve(updates.size());
    for (const PluginUpdate& update : updates) {
        const std::optional<PluginInstallation> record = m_model->installation(update.id);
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

void HomePage::refreshTools()
{
    for (HomeToolTile* tile : m_tiles) {
        m_toolLayout->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    const std::vector<NavigationEntry>& entries = m_model->navigationEntries();
    for (const NavigationEntry& entry : entries) {
        auto* tile = new HomeToolTile(entry, modelIconData(*m_model, entry.pluginID), m_toolGrid);
        connect(tile, &HomeToolTile::clicked, this,
                [this, pluginID = entry.pluginID] { m_model->setSelection(TessraAppModel::Selection::tool(pluginID)); });
        // Until the page was first painted a tile waits hidden in its place: the grid
        // shows the tiles in view with itself and the rest right after that paint.
        QSizePolicy policy = tile->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        tile->setSizePolicy(policy);
        if (!m_painted)
            tile->hide();
        m_toolLayout->addWidget(tile);
        m_tiles.push_back(tile);
    }
    m_toolGrid->setVisible(!entries.empty());
    m_toolsEmpty->setVisible(entries.empty());
    if (!m_painted && m_toolGrid->isVisible())
        showTilesInView();
}

void HomePage::showTilesInView()
{
    const QRect view = m_scroll->viewport()->rect();
    for (HomeToolTile* tile : m_tiles) {
        const QRect place(tile->mapTo(m_scroll->viewport(), QPoint(0, 0)), tile->size());
        if (tile->isHidden() && place.intersects(view))
            tile->show();
    }
}

void HomePage::showAllTiles()
{
    for (HomeToolTile* tile : m_tiles)
        tile->show();
}

bool HomePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_toolGrid && event->type() == QEvent::Show && !m_painted) {
        // The grid has laid the hidden tiles out: those in view go into the first frame.
        showTilesInView();
    } else if (watched == m_scroll->viewport() && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, &HomePage::showAllTiles);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tessra
