#include "Tessra/Pages/Tool/BuiltinToolPages.h"

#include "Tessra/Pages/AppManager/AppManagerPage.h"
#include "Tessra/Pages/Common/PageRules.h"
#include "Tessra/Pages/StorageCleaner/StorageCleanerPage.h"
#include "Tessra/Pages/SystemInfo/SystemInfoPage.h"
#include "Tessra/Pages/MultiApp/MultiAppView.h"
#include "Tessra/Pages/LauncherSettings/LauncherSettingsPage.h"
#include "Tessra/Pages/SecurityFix/SecurityFixPage.h"
#include "Tessra/Pages/Tool/ToolPlaceholder.h"
#include "TessraBuiltins/Catalog/AppManagerPlugin.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraBuiltins/Catalog/SecurityFixPlugin.h"
#include "TessraBuiltins/Catalog/StorageCleanerPlugin.h"
#include "TessraBuiltins/Catalog/SystemInfoPlugin.h"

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
                                    const std::function<void()>& openStorageCleaner, QWidget* parent)
{
    if (!isTablePage(identifier))
        return nullptr;
    if (identifier == AppManagerPlugin::pageIdentifier)
        return new AppManagerPage(model, toolbar, AppManagerCalls::standard(), parent);
    if (identifier == SystemInfoPlugin::pageIdentifier)
        return new SystemInfoPage(toolbar, openStorageCleaner, {}, parent);
    if (identifier == StorageCleanerPlugin::pageIdentifier)
        return new StorageCleanerPage(model, toolbar, StorageCleanerCalls::standard(), parent);
    if (identifier == LauncherPlugin::pageIdentifier)
        return new LauncherSettingsPage(model, toolbar, HotKeyManager::shared(), nullptr, parent);
    if (identifier == SecurityFixPlugin::pageIdentifier)
        return new SecurityFixPage(model, toolbar, SecurityFixCalls::standard(), parent);
    return pendingPage(identifier, parent);
}

QWidget* BuiltinToolPages::makeMultiAppPage(TessraAppModel* model, PageToolbar* toolbar, QWidget* parent)
{
    return new MultiAppView(model, toolbar, parent);
}

} // namespace tessra
