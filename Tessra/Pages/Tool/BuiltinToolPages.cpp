/*
 * Maps a page identifier to a new widget. One table decides which identifiers are known, and
 * makePage turns a known one into the app manager page or a named placeholder. The multi-app page
 * is made on its own path, around the same placeholder helper. Each widget belongs to the parent
 * passed in.
 */
#include "Tessra/Pages/Tool/BuiltinToolPages.h"

#include "Tessra/Pages/AppManager/AppManagerPage.h"
#include "Tessra/Pages/Common/PageRules.h"
#include "Tessra/Pages/Tool/ToolPlaceholder.h"
#include "TessraBuiltins/Catalog/AppManagerPlugin.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraBuiltins/Catalog/SecurityFixPlugin.h"
#include "TessraBuiltins/Catalog/StorageCleanerPlugin.h"
#include "TessraBuiltins/Catalog/SystemInfoPlugin.h"

#include <QVBoxLayout>

#include <array>
#include <string>

namespace tessra {
namespace {

constexpr std::array kTablePages{SystemInfoPlugin::pageIdentifier, LauncherPlugin::pageIdentifier,
                                 SecurityFixPlugin::pageIdentifier, AppManagerPlugin::pageIdentifier,
                                 StorageCleanerPlugin::pageIdentifier};

QWidget* pendingPage(std::string_view identifier, QWidget* parent)
{
    auto* page = new ToolPlaceholder(QStringLiteral("native"), parent);
    // The view's length is passed along because a string_view need not end in a null character.
    page->setObjectName(QStringLiteral("toolPage.builtin.") + QString::fromUtf8(identifier.data(), static_cast<qsizetype>(identifier.size())));
    return page;
}

} // namespace

bool BuiltinToolPages::isTablePage(std::string_view identifier)
{
    for (const std::string_view page : kTablePages) {
        if (page == identifier)
            return true;
    }
    return false;
}

QWidget* BuiltinToolPages::makePage(std::string_view identifier, TessraAppModel* model, PageToolbar* toolbar,
                                    const std::function<void()>&, QWidget* parent)
{
    // An unknown identifier returns null here, so the placeholder below is reached only by table
    // identifiers other than the app manager's.
    if (!isTablePage(identifier))
        return nullptr;
    if (identifier == AppManagerPlugin::pageIdentifier)
        return new AppManagerPage(model, toolbar, AppManagerCalls::standard(), parent);
    return pendingPage(identifier, parent);
}

QWidget* BuiltinToolPages::makeMultiAppPage(TessraAppModel*, QWidget* parent)
{
    // Padded like a scroll page until the multi-app page itself fills this place.
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("toolPage.multiApp"));
    auto* layout = new QVBoxLayout(holder);
    // This page gets no padding from the tool page around it, so the holder brings its own; the
    // stretch below keeps the placeholder at the top.
    layout->setContentsMargins(PageRules::kToolPagePadding, PageRules::kToolPagePadding,
                               PageRules::kToolPagePadding, PageRules::kToolPagePadding);
    layout->addWidget(pendingPage(kMultiApp, holder));
    layout->addStretch(1);
    return holder;
}

} // namespace tessra
