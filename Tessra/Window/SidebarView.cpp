/*
 * Builds a scrolling list of fixed rows and plug-in tool rows above a footer, and keeps it in step
 * with the model. A click on a row writes the model's selection; the model's signals call the
 * `show` methods, which read the model again and update the rows. Tool rows are deleted and made
 * anew when the navigation entries change, while the fixed rows stay. The program-update state is
 * read through the hooks, and footer clicks are reported by `updateStateTouched`, so that the
 * owner can refresh what depends on it.
 */
#include "Tessra/Window/SidebarView.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Platform/Bundle/Bundle.h"
#include "Tessra/Pages/Common/CategorySymbol.h"
#include "Tessra/Window/SidebarFooter.h"
#include "Tessra/Window/SidebarRow.h"
#include "Tessra/Window/WindowHooks.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/L10n.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

namespace tessra {

namespace {

using Page = TessraAppModel::Selection::Page;

QString text(std::string_view key)
{
    return QString::fromStdString(L10n::string(key));
}

/// The image of a fixed row, read from the program's resources once per run.
const std::optional<std::string>& fixedRowImage(Page page)
{
    static const std::map<Page, std::optional<std::string>> images = [] {
        const std::array<std::pair<Page, const char*>, 4> names{{{Page::home, "BuiltinIcon-Home"},
                                                                 {Page::market, "BuiltinIcon-Market"},
                                                                 {Page::manager, "BuiltinIcon-Manager"},
                                                                 {Page::account, "BuiltinIcon-Account"}}};
        std::map<Page, std::optional<std::string>> read;
        const std::optional<std::filesystem::path> bundle = Bundle::mainBundle();
        for (const auto& [row, name] : names) {
            // The entry exists before any reading is tried, so `at()` below finds each of the four
            // pages even without a bundle or with an unreadable file. For a page outside these
            // four `at()` throws.
            read[row] = std::nullopt;
            if (!bundle)
                continue;
            try {
                read[row] = JSONCoding::readData(*bundle / "Contents" / "Resources" / (std::string(name) + ".png"));
            } catch (const std::exception&) {
                // No image: the row shows its symbol.
            }
        }
        return read;
    }();
    return images.at(page);
}

} // namespace

SidebarView::SidebarView(TessraAppModel& model, const WindowHooks& hooks, QWidget* parent)
    : QWidget(parent), m_model(model), m_hooks(hooks)
{
    setObjectName(QStringLiteral("sidebar"));
    TessraAppearance::repaintOnChange(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sidebarList"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the viewport, so a narrow sidebar shortens the row titles
    // instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A filled viewport would cover the surface that `paintEvent()` draws.
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(scroll);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(10, 14, 10, 10);
    list->setSpacing(2);
    // Set while it is empty: the scroll area measures what it holds, and the full list
    // is measured once, when it is shown.
    scroll->setWidget(content);
    // The list shows the sidebar's own surface (setWidget turned the fill on).
    content->setAutoFillBackground(false);

    auto* title = new TessraText(text("Tessra"), content);
    title->setObjectName(QStringLiteral("sidebarTitle"));
    title->setTextFont(TessraFonts::system(15, QFont::Bold));
    title->setContentsMargins(8, 0, 8, 6);
    list->addWidget(title);

    (void)addFixedRow(list, Page::home, "home", text("sidebar.home"), "house");
    (void)addSectionHeader(list, "sidebar.section.plugins");
    (void)addFixedRow(list, Page::market, "market", text("sidebar.market"), "shippingbox");
    (void)addFixedRow(list, Page::manager, "manager", text("sidebar.manager"), "square.grid.2x2");
    (void)addSectionHeader(list, "sidebar.section.account");
    (void)addFixedRow(list, Page::account, "account", QString(), "person.crop.circle");
    (void)addSectionHeader(list, "sidebar.section.tools");

    // The tool rows have a layout of their own, so a rebuild appends them between the section
    // header and the empty note without counting positions in the outer list.
    m_toolList = new QVBoxLayout;
    m_toolList->setContentsMargins(0, 0, 0, 0);
    m_toolList->setSpacing(2);
    list->addLayout(m_toolList);
    m_toolsEmpty = new TessraText(text("sidebar.tools.empty"), content);
    m_toolsEmpty->setObjectName(QStringLiteral("sidebarToolsEmpty"));
    m_toolsEmpty->setTextFont(TessraFonts::caption());
    m_toolsEmpty->setTone(TessraTextTone::secondary);
    m_toolsEmpty->setContentsMargins(8, 2, 8, 2);
    list->addWidget(m_toolsEmpty);
    // Takes the spare height, so a short list stays at the top instead of spreading out.
    list->addStretch(1);
    outer->addWidget(scroll, 1);

    // The footer stays below the scrolling list.
    m_footer = new SidebarFooter(this);
    outer->addWidget(m_footer);
    connect(m_footer, &QAbstractButton::clicked, this, &SidebarView::footerClicked);

    // The slots take nothing from the signals and read the model afresh, which is why the
    // constructor can call the same methods directly.
    connect(&m_model, &TessraAppModel::selectionChanged, this, &SidebarView::showSelection);
    connect(&m_model, &TessraAppModel::updatesChanged, this, &SidebarView::showBadges);
    connect(&m_model, &TessraAppModel::installedChanged, this, &SidebarView::showBadges);
    connect(&m_model, &TessraAppModel::accountUserChanged, this, &SidebarView::showAccount);
    connect(&m_model, &TessraAppModel::navigationEntriesChanged, this, &SidebarView::rebuildToolRows);
    connect(&m_model, &TessraAppModel::iconsChanged, this, &SidebarView::showIcons);

    // The connections report later changes only, so the present state is read once here. This must
    // follow the building of the list: the tool rows take their parent from `m_toolsEmpty`, and
    // the badges and the account title need the fixed rows.
    rebuildToolRows();
    showBadges();
    // Gives the account row its first title; it was added with an empty one.
    showAccount();
    updateStateChanged();
}

SidebarRow* SidebarView::addFixedRow(QVBoxLayout* list, Page page, const char* name, const QString& title,
                                     const char* symbol)
{
    auto* row = new SidebarRow(title, QString::fromUtf8(symbol), list->parentWidget());
    row->setObjectName(QStringLiteral("sidebarRow.") + QString::fromUtf8(name));
    row->setImageData(fixedRowImage(page));
    connect(row, &QAbstractButton::clicked, this, [this, page] { m_model.setSelection({page, {}}); });
    // Compares the page alone, as `showSelection()` does for the fixed rows.
    row->setSelected(m_model.selection().page == page);
    list->addWidget(row);
    m_fixedRows[page] = row;
    return row;
}

TessraText* SidebarView::addSectionHeader(QVBoxLayout* list, const char* key)
{
    list->addSpacing(10);
    auto* header = new TessraText(text(key), list->parentWidget());
    header->setObjectName(QStringLiteral("sidebarSection.") + QString::fromUtf8(key));
    header->setTextFont(TessraFonts::system(11, QFont::DemiBold));
    header->setTone(TessraTextTone::secondary);
    header->setContentsMargins(8, 0, 8, 2);
    list->addWidget(header);
    return header;
}

SidebarRow* SidebarView::fixedRow(Page page) const
{
    // Null for a page without a row. `showBadges()` and `showAccount()` use the result unchecked,
    // so the market, manager and account rows must exist before either runs.
    const auto found = m_fixedRows.find(page);
    return found == m_fixedRows.end() ? nullptr : found->second;
}

std::vector<SidebarRow*> SidebarView::toolRows() const
{
    std::vector<SidebarRow*> rows;
    for (const auto& [pluginID, row] : m_toolRows)
        rows.push_back(row);
    return rows;
}

void SidebarView::rebuildToolRows()
{
    // Deleting a widget also takes it out of its layout, so `m_toolList` empties along with the
    // rows. The stored pointers dangle until the `clear()` that follows.
    for (const auto& [pluginID, row] : m_toolRows)
        delete row;
    m_toolRows.clear();
    // The rows keep the order of the model's entries, and `toolRows()` returns them in that order.
    for (const NavigationEntry& entry : m_model.navigationEntries()) {
        // Titles and symbol names are the plug-in's own: shown as they are.
        const std::optional<PluginInstallation> installation = m_model.installation(entry.pluginID);
        // An entry without an installation still gets its row; the symbol is then chosen with no
        // category.
        auto* row = new SidebarRow(QString::fromStdString(entry.title),
                                   pluginSymbol(entry.icon, installation ? installation->manifest.category : std::nullopt),
                                   m_toolsEmpty->parentWidget());
        row->setObjectName(QStringLiteral("sidebarRow.tool.") + QString::fromStdString(entry.pluginID));
        // The id is captured by value, since the click comes long after the loop's reference to
        // the entry has ended.
        connect(row, &QAbstractButton::clicked, this,
                [this, pluginID = entry.pluginID] { m_model.setSelection(TessraAppModel::Selection::tool(pluginID)); });
        m_toolList->addWidget(row);
        m_toolRows.emplace_back(entry.pluginID, row);
    }
    m_toolsEmpty->setVisible(m_toolRows.empty());
    // New rows start with no image and unselected, so both are applied again, even if neither has
    // changed in the model.
    showIcons();
    showSelection();
}

void SidebarView::showSelection()
{
    // Fixed rows match by page, tool rows by the whole selection including the plug-in id. With
    // tools A and B listed and A selected, the page is the same for both, but only A's row lights
    // up.
    const TessraAppModel::Selection& selection = m_model.selection();
    for (const auto& [page, row] : m_fixedRows)
        row->setSelected(selection.page == page);
    for (const auto& [pluginID, row] : m_toolRows)
        row->setSelected(selection == TessraAppModel::Selection::tool(pluginID));
}

void SidebarView::showBadges()
{
    // The two badges treat zero differently: no updates means no badge on the market row, while
    // the manager row shows its count even when it is 0.
    const std::size_t updates = m_model.updates().size();
    fixedRow(Page::market)->setBadge(updates > 0 ? std::optional(static_cast<int>(updates)) : std::nullopt);
    fixedRow(Page::manager)->setBadge(static_cast<int>(m_model.installed().size()));
}

void SidebarView::showAccount()
{
    // Three cases: signed out shows the login text, a user with a display name shows that name,
    // and a user whose display name is empty shows the email.
    const std::optional<AccountUser>& user = m_model.accountUser();
    if (!user)
        return fixedRow(Page::account)->setTitle(text("sidebar.account.login"));
    // The user's own name and address: shown as they are.
    fixedRow(Page::account)->setTitle(QString::fromStdString(user->displayName.empty() ? user->email : user->displayName));
}

void SidebarView::showIcons()
{
    // Each tool row is visited at each change, which stays cheap because `setImageData()` returns
    // early for equal bytes. A plug-in missing from the map gets none, which brings back its
    // symbol.
    const std::map<std::string, std::string>& icons = m_model.icons();
    for (const auto& [pluginID, row] : m_toolRows) {
        const auto found = icons.find(pluginID);
        row->setImageData(found == icons.end() ? std::nullopt : std::optional(found->second));
    }
}

void SidebarView::updateStateChanged()
{
    m_footer->setUpdateState(m_hooks.updateAvailable(m_model), m_hooks.updateChecking(m_model));
}

void SidebarView::footerClicked()
{
    // A known update opens the sheet and starts no new check.
    if (m_hooks.updateAvailable(m_model)) {
        m_hooks.showUpdateSheet(m_model, true);
        // The root view answers this signal by syncing the update sheet and the footer, so the
        // flag set through the hook takes effect even if the hook's state lies outside the model.
        emit updateStateTouched();
        return;
    }
    // The check may end after the sidebar is gone; the guarded pointer then drops the report.
    QPointer<SidebarView> self(this);
    m_hooks.checkUpdate(m_model, true, [self] {
        if (self)
            emit self->updateStateTouched();
    });
    // Sent right after the check was started, so the footer can show the spinner; the callback
    // sends it again at the end, when the spinner can go and the dot may appear.
    emit updateStateTouched();
}

void SidebarView::paintEvent(QPaintEvent*)
{
    // The sidebar's own surface, with a hairline toward the detail column.
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    QPainter painter(this);
    // The order matters: the material goes over the window background, and the hairline comes last
    // so that neither fill covers it. At a width of 255 it occupies the pixel column 254.
    painter.fillRect(rect(), TessraColors::windowBackground(scheme));
    painter.fillRect(rect(), TessraColors::material(scheme));
    painter.fillRect(QRect(width() - 1, 0, 1, height()), TessraColors::separator(scheme));
}

} // namespace tessra
