#include "Tessra/Window/WindowPages.h"

#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/ContentUnavailableView.h"
#include "TessraCore/Foundation/L10n.h"

namespace tessra {

namespace {

QString text(std::string_view key)
{
    return QString::fromStdString(L10n::string(key));
}

} // namespace

QWidget* WindowPages::placeholder(const std::string& titleKey, const char* systemImage)
{
    auto* page = new ContentUnavailableView(text(titleKey), QString::fromUtf8(systemImage),
                                            text("window.placeholder.description"));
    page->setObjectName(QStringLiteral("placeholderPage"));
    return page;
}

WindowPages WindowPages::placeholders()
{
    WindowPages pages;
    pages.home = [](TessraAppModel&) { return placeholder("sidebar.home", "house"); };
    pages.market = [](TessraAppModel&) { return placeholder("sidebar.market", "shippingbox"); };
    pages.manager = [](TessraAppModel&) { return placeholder("sidebar.manager", "square.grid.2x2"); };
    pages.account = [](TessraAppModel&) { return placeholder("sidebar.account", "person.crop.circle"); };
    pages.tool = [](TessraAppModel& model, const std::string& pluginID) {
        // The entry is looked up when the page is made. An id without an entry is shown as the
        // title itself, and an entry without an icon keeps its title but gets the puzzle piece.
        const std::optional<NavigationEntry> entry = model.navigationEntry(pluginID);
        // The entry's title is the plug-in's own text: shown as it is, not looked up.
        auto* page = new ContentUnavailableView(QString::fromStdString(entry ? entry->title : pluginID),
                                                QString::fromStdString(entry && entry->icon ? *entry->icon
                                                                                            : "puzzlepiece.extension"),
                                                text("window.placeholder.description"));
        page->setObjectName(QStringLiteral("placeholderPage"));
        return static_cast<QWidget*>(page);
    };
    return pages;
}

} // namespace tessra
