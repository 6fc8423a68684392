/*
 * Shows the installed applications as a searchable, sortable grid. A scan on a worker fills
 * `m_apps`; `refreshList` derives `m_displayed` from it, and the grid then asks `refreshCard` to
 * fill cards by their index in that list. Sizes and icons arrive later, one at a time, and are
 * kept by path, so they survive filtering, sorting and a new scan. They update the matching card
 * and, when it is open for that application, the detail sheet. A successful move to the Trash or a
 * finished clean leads to another scan.
 */
#include "Tessra/Pages/AppManager/AppManagerPage.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassTextField.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraSymbols.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Platform/Qt/RunAsync.h"
#include "Platform/Qt/RunBounded.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/AppManager/AppManagerDetailSheet.h"
#include "Tessra/Pages/AppManager/AppManagerRow.h"
#include "Tessra/Pages/AppManager/AppManagerText.h"
#include "Tessra/Pages/AppManager/AppManagerToasts.h"
#include "Tessra/Pages/AppManager/AppManagerTrashDialog.h"
#include "Tessra/Pages/Common/ContentUnavailableView.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/Manager/LazyCardGrid.h"
#include "TessraBuiltins/Qt/FileIcons.h"

#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tessra {
namespace {

constexpr int kToolbarButtonSize = 28;
constexpr int kSearchWidth = 220;
// Shared by the loading and the empty view, so swapping one for the other does not change the
// minimum height.
constexpr int kStateHeight = 320;
/// Pictures are decoded once at the largest side shown (the sheet's), for sharp screens.
constexpr int kDecodedSide = 2 * AppManagerDetailSheet::kIconSize;

// The search starts at the parent, so `widget` itself is not considered. It returns the nearest
// scroll area, or null when no ancestor is one.
QScrollArea* enclosingScrollArea(QWidget* widget)
{
    for (QWidget* ancestor = widget->parentWidget(); ancestor != nullptr; ancestor = ancestor->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(ancestor))
            return scroll;
    }
    return nullptr;
}

} // namespace

// `model` may be null, which leaves the toast centre null as well. The toolbar controls and the
// three content views have to exist before the closing `refreshList`, which sets the visibility of
// each view and the grid's count.
AppManagerPage::AppManagerPage(TessraAppModel* model, PageToolbar* toolbar, AppManagerCalls calls, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_toasts(model != nullptr ? &model->toasts() : nullptr)
    , m_calls(std::move(calls))
{
    setObjectName(QStringLiteral("toolPage.builtin.appManager"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    toolbar = PageToolbar::givenOrAdded(toolbar, *column);
    addToolbarControls(*toolbar);

    m_loadingView = makeLoadingView();
    column->addWidget(m_loadingView);
    m_emptyView = new ContentUnavailableView(AppManagerText::string("empty"), QStringLiteral("app.dashed"), QString(), this);
    m_emptyView->setObjectName(QStringLiteral("appManagerEmpty"));
    m_emptyView->setMinimumHeight(kStateHeight);
    column->addWidget(m_emptyView);

    m_gridHolder = new QWidget(this);
    auto* holder = new QVBoxLayout(m_gridHolder);
    holder->setContentsMargins(0, 2, 0, 2);
    // The first function creates an empty row and the second fills it for an index. The split lets
    // the grid create cards without knowing the applications, and `cardAt` relies on every card
    // being made here.
    m_grid = new LazyCardGrid(
        LazyCardGrid::Metrics{.columns = 1,
                              .minimumColumnWidth = kMinimumColumnWidth,
                              .cardHeight = AppManagerRow::kHeight,
                              .columnSpacing = kGridSpacing,
                              .rowSpacing = kGridSpacing},
        [](int, QWidget* gridWidget) { return new AppManagerRow(gridWidget); },
        [this](QWidget* card, int index) { refreshCard(card, index); }, m_gridHolder);
    m_grid->setObjectName(QStringLiteral("appManagerGrid"));
    holder->addWidget(m_grid);
    column->addWidget(m_gridHolder);
    // Given more height than it needs, the page keeps its content at the top.
    column->addStretch(1);
    refreshList();
}

void AppManagerPage::addToolbarControls(PageToolbar& toolbar)
{
    auto* search = new TessraGlassTextField(AppManagerText::string("search.placeholder"), &toolbar);
    search->setObjectName(QStringLiteral("appManager.search"));
    search->setFixedWidth(kSearchWidth);
    m_search = search;
    toolbar.addTrailing(search);
    // Typing only filters the list already scanned; it starts no new scan.
    connect(search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text.toStdString();
        refreshList();
    });

    const auto makeToggle = [&](const char* symbol, const char* helpKey, const char* name) {
        auto* toggle = new TessraGlassIconButton(QString::fromLatin1(symbol), AppManagerText::string(helpKey),
                                                 kToolbarButtonSize, &toolbar);
        toggle->setObjectName(QString::fromLatin1(name));
        toggle->setCheckable(true);
        toolbar.addTrailing(toggle);
        return toggle;
    };
    m_systemToggle = makeToggle("gearshape.2", "toggle.system", "appManager.includeSystem");
    // The flag is set first because both calls read it. `refreshList` hides system applications at
    // once when the toggle goes off, while the scan is needed to bring them in when it goes on.
    connect(m_systemToggle, &QAbstractButton::toggled, this, [this](bool on) {
        m_includeSystem = on;
        refreshList();
        reload();
    });
    m_sortToggle = makeToggle("arrow.up.arrow.down", "toggle.sortSize", "appManager.sortBySize");
    // The order depends only on sizes already held, so no scan is needed.
    connect(m_sortToggle, &QAbstractButton::toggled, this, [this](bool on) {
        m_sortBySize = on;
        refreshList();
    });
    m_refresh = new TessraGlassIconButton(QStringLiteral("arrow.clockwise"), AppManagerText::string("action.refresh"),
                                          kToolbarButtonSize, &toolbar);
    m_refresh->setObjectName(QStringLiteral("appManager.refresh"));
    toolbar.addTrailing(m_refresh);
    connect(m_refresh, &QAbstractButton::clicked, this, &AppManagerPage::reload);
}

QWidget* AppManagerPage::makeLoadingView()
{
    auto* view = new QWidget(this);
    view->setObjectName(QStringLiteral("appManagerLoading"));
    view->setMinimumHeight(kStateHeight);
    auto* column = new QVBoxLayout(view);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(new TessraProgressSpinner(22, view), 0, Qt::AlignHCenter);
    auto* text = new TessraText(AppManagerText::string("loading"), view);
    text->setTextFont(TessraFonts::callout());
    text->setTone(TessraTextTone::secondary);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

AppManagerDetailSheet* AppManagerPage::detailSheet() const noexcept
{
    return m_detail.data();
}

// The cast holds because the grid's factory creates nothing but `AppManagerRow`. The result can be
// null, as `iconArrived` allows for.
AppManagerRow* AppManagerPage::cardAt(int index) const
{
    return static_cast<AppManagerRow*>(m_grid->cardAt(index));
}

void AppManagerPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The page may be placed in its scroll area after construction, so the lookup waits for a
    // show. It is repeated on later shows until an area is found, and then not again.
    if (!m_followsScrollArea) {
        if (QScrollArea* scroll = enclosingScrollArea(this)) {
            m_grid->followScrollArea(scroll);
            m_followsScrollArea = true;
        }
    }
    // Shown again by the program (a page visit, the kept window shown again), not by the
    // window system (un-minimising).
    if (!event->spontaneous())
        reload();
}

// Only one scan runs at a time; a call during a scan returns without effect. The worker gets
// copies of the call and the flag, so it does not read the page's members.
void AppManagerPage::reload()
{
    if (m_isLoading)
        return;
    setLoading(true);
    runAsync(
        this, [scan = m_calls.scan, includeSystem = m_includeSystem] { return scan(includeSystem); },
        [this](AsyncResult<std::vector<ManagedApplication>> result) {
            // After a failed scan the previous applications stay on show.
            if (result.hasValue())
                m_apps = std::move(result.value());
            setLoading(false);
            refreshList();
            // Sizes are measured again after each scan. Those from before stay in `m_sizes` and on
            // the cards until new ones replace them.
            computeSizes(m_apps);
        });
}

// The choice between loading view, empty view and grid depends on this flag, so a change has to
// refresh the list as well.
void AppManagerPage::setLoading(bool loading)
{
    m_isLoading = loading;
    m_refresh->setEnabled(!loading);
    refreshList();
}

// Measures the applications with a bound on how many run at once. `works` and `paths` are filled
// in step, so the result with index 2 belongs to `paths[2]`. The path, not a card position,
// identifies the application, because the displayed list may be sorted or filtered differently by
// the time a size arrives.
void AppManagerPage::computeSizes(const std::vector<ManagedApplication>& applications)
{
    std::vector<std::function<std::int64_t()>> works;
    std::vector<std::string> paths;
    for (const ManagedApplication& application : applications) {
        works.emplace_back([size = m_calls.size, application] { return size(application); });
        paths.push_back(application.path);
    }
    runBounded(this, kSizesAtOnce, std::move(works),
               [this, paths = std::move(paths)](std::size_t index, AsyncResult<std::int64_t> result) {
                   // A failed measurement stores nothing: an earlier size stays, and without one
                   // the application remains unmeasured.
                   if (!result.hasValue())
                       return;
                   m_sizes[paths[index]] = result.value();
                   sizeArrived(paths[index]);
               });
}

void AppManagerPage::sizeArrived(const std::string& path)
{
    if (m_detail && m_detail->app().path == path)
        m_detail->setSize(sizeOf(path));
    // While sorting by size, one new value can move a card past others, so the whole list is
    // derived again. Otherwise the order cannot change, and refreshing the matching card is
    // enough.
    if (m_sortBySize) {
        refreshList();
        return;
    }
    for (std::size_t index = 0; index < m_displayed.size(); ++index) {
        if (m_displayed[index].path == path)
            m_grid->refreshAt(static_cast<int>(index));
    }
}

// Derives the shown list and makes exactly one of the three views visible. With no applications
// yet and a scan running, that is the loading view. With five applications and a query matching
// none, it is the empty view. With five matching ones, the grid stays visible even during a new
// scan.
void AppManagerPage::refreshList()
{
    m_displayed = AppManagerListing::displayed(m_apps, m_includeSystem, m_query, m_sortBySize, m_sizes);
    const bool loadingView = m_isLoading && m_apps.empty();
    const bool emptyView = !loadingView && m_displayed.empty();
    m_loadingView->setVisible(loadingView);
    m_emptyView->setVisible(emptyView);
    m_gridHolder->setVisible(!loadingView && !emptyView);
    // The count comes after `m_displayed` is replaced, because the indexes the grid passes to
    // `refreshCard` refer to that list.
    m_grid->setCount(static_cast<int>(m_displayed.size()));
}

// `index` must lie within `m_displayed`. The actions capture the application by value, since the
// list is replaced on each refresh and a reference into it would dangle. They also check that the
// page still exists before using it.
void AppManagerPage::refreshCard(QWidget* card, int index)
{
    const ManagedApplication& app = m_displayed[static_cast<std::size_t>(index)];
    QPointer<AppManagerPage> page(this);
    AppManagerRow::Actions actions{
        .onOpen = [page, app] { if (page) page->open(app); },
        .onReveal = [page, app] { if (page) page->m_calls.reveal(app); },
        .onDetail = [page, app] { if (page) page->openDetail(app); },
        .onTrash = [page, app] { if (page) page->askTrash(app); },
    };
    static_cast<AppManagerRow*>(card)->setContent(app, sizeOf(app.path), iconFor(app.path, AppManagerRow::kIconSize),
                                                  std::move(actions));
}

// An empty result means not measured, which differs from a measured 0. The sort treats both as 0,
// but the card and the sheet receive the distinction.
std::optional<std::int64_t> AppManagerPage::sizeOf(const std::string& path) const
{
    const auto found = m_sizes.find(path);
    return found == m_sizes.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
}

// Returns the best picture available now and, if needed, starts decoding a better one. The order
// is the decoded image, the icon of the file type, then a general symbol. `iconArrived` replaces
// the stand-by picture once decoding succeeds.
QPixmap AppManagerPage::iconFor(const std::string& path, int side)
{
    const qreal ratio = devicePixelRatioF();
    // Scaling is done in device pixels: a side of 52 at a ratio of 2 gives 104. Setting the ratio
    // on the result makes it take up 52 logical units again.
    const auto pixels = static_cast<int>(side * ratio);
    const auto decoded = m_icons.find(path);
    if (decoded != m_icons.end() && !decoded->second.isNull()) {
        QPixmap picture = QPixmap::fromImage(decoded->second.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        picture.setDevicePixelRatio(ratio);
        return picture;
    }
    // Decoding starts only for a path with no entry yet. `insert` reports false when the path is
    // already being decoded, so several cards or repeated refreshes cause one decode, not many.
    if (decoded == m_icons.end() && m_decoding.insert(path).second) {
        runAsync(
            this, [path] { return FileIcons::image(path, kDecodedSide); },
            [this, path](AsyncResult<QImage> result) {
                m_decoding.erase(path);
                // A failure is stored as a null image. The entry then exists, so the path is not
                // decoded again, and `iconFor` falls through to the type icon.
                m_icons[path] = result.hasValue() ? result.value() : QImage();
                if (!m_icons[path].isNull())
                    iconArrived(path);
            });
    }
    auto type = m_typeIcons.find(path);
    // The type icon is looked up once per path. A null one is stored too and leads to the symbol
    // below.
    if (type == m_typeIcons.end())
        type = m_typeIcons.emplace(path, FileIcons::typeIcon(path)).first;
    if (!type->second.isNull())
        return type->second.pixmap(QSize(side, side), ratio);
    return TessraSymbols::icon(QStringLiteral("app.dashed")).pixmap(QSize(side, side), ratio);
}

void AppManagerPage::iconArrived(const std::string& path)
{
    for (std::size_t index = 0; index < m_displayed.size(); ++index) {
        if (m_displayed[index].path != path)
            continue;
        // A lazy grid need not have a card for each index. One that is missing is skipped and gets
        // the picture from `refreshCard` when it is filled.
        if (AppManagerRow* card = cardAt(static_cast<int>(index)))
            card->setIcon(iconFor(path, AppManagerRow::kIconSize));
    }
    if (m_detail && m_detail->app().path == path)
        m_detail->setIcon(iconFor(path, AppManagerDetailSheet::kIconSize));
}

void AppManagerPage::open(const ManagedApplication& app)
{
    m_calls.open(app, AppManagerToasts::openCompletion(m_toasts));
}

// Opens one sheet at a time; a request while another is open is ignored. The sheet's work may
// finish after the page has gone, so the callback that reloads checks for the page first.
void AppManagerPage::openDetail(const ManagedApplication& app)
{
    if (m_detail)
        return;
    QPointer<AppManagerPage> page(this);
    auto* sheet = new AppManagerDetailSheet(app, sizeOf(app.path), iconFor(app.path, AppManagerDetailSheet::kIconSize),
                                            m_calls, m_toasts, [page] { if (page) page->reload(); }, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_detail = sheet;
    // `m_detail` is cleared as soon as the dialog finishes, without waiting for its deletion, so
    // another sheet can be opened at once. The comparison keeps a late signal from clearing a
    // newer sheet.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (m_detail == sheet)
            m_detail = nullptr;
    });
    sheet->open();
}

// `m_pendingTrash` is set just while the question is open and is reset whatever the answer. The
// handler uses its own copy of the application, which the reset does not touch.
void AppManagerPage::askTrash(const ManagedApplication& app)
{
    m_pendingTrash = app;
    auto* dialog = new AppManagerTrashDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, app](int choice) {
        m_pendingTrash.reset();
        if (choice == AppManagerTrashDialog::trashOnly || choice == AppManagerTrashDialog::trashAndClean)
            moveToTrash(app, choice == AppManagerTrashDialog::trashAndClean);
    });
    dialog->open();
}

void AppManagerPage::moveToTrash(const ManagedApplication& app, bool alsoClean)
{
    QPointer<AppManagerPage> page(this);
    QPointer<TessraToastCenter> toasts = m_toasts;
    // The toast centre is the context: the outcome shows also when the page is gone by then.
    runAsync(
        m_toasts.data(), [calls = m_calls, app, alsoClean] { return calls.moveToTrash(app, alsoClean); },
        [page, toasts, alsoClean](AsyncResult<AppManagerCalls::TrashOutcome> result) {
            if (!result.hasValue())
                return;
            const AppManagerCalls::TrashOutcome& outcome = result.value();
            // After a failed move the list is left alone, as the application is still there.
            if (outcome.message) {
                AppManagerToasts::error(toasts, QString::fromStdString(*outcome.message));
                return;
            }
            AppManagerToasts::trashed(toasts, alsoClean, outcome.failed);
            // The card disappears through a new scan, not by editing the list here. This also
            // holds when the clean left some items behind, because the move itself succeeded.
            if (page)
                page->reload();
        });
}

} // namespace tessra
