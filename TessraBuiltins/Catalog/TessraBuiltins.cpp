#include "TessraBuiltins/Catalog/TessraBuiltins.h"

#include "TessraBuiltins/Catalog/AppManagerPlugin.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraBuiltins/Catalog/MultiAppPlugin.h"
#include "TessraBuiltins/Catalog/SecurityFixPlugin.h"
#include "TessraBuiltins/Catalog/StorageCleanerPlugin.h"
#include "TessraBuiltins/Catalog/SystemInfoPlugin.h"
#include "TessraBuiltins/PluginLocalizations/BuiltinLocalizationTables.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace tessra {
namespace {

std::optional<PluginLocalizationStore::Table> decodedTable(std::string_view text) noexcept
{
    try {
        return JSONCoding::decode<PluginLocalizationStore::Table>(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void registerIfDecoded(PluginLocalizationStore& store, std::string_view text, const std::string& language) noexcept
{
    try {
        if (const auto table = decodedTable(text))
            store.registerTable(*table, language);
    } catch (const std::exception&) {
        // Best effort: a table that cannot be registered leaves its keys showing.
    }
}

std::string_view embeddedTable(std::string_view language) noexcept
{
    for (const auto& table : BuiltinLocalizationTables::embedded()) {
        if (table.language == language)
            return table.json;
    }
    return {};
}

} // namespace

BuiltinCatalog TessraBuiltins::makeCatalog() noexcept
{
    registerBundledLocalizations(PluginLocalizationStore::shared());
    std::vector<BuiltinPluginDescriptor> descriptors;
    descriptors.push_back(SystemInfoPlugin::descriptor());
    descriptors.push_back(LauncherPlugin::descriptor());
    descriptors.push_back(MultiAppPlugin::descriptor());
    descriptors.push_back(SecurityFixPlugin::descriptor());
    descriptors.push_back(AppManagerPlugin::descriptor());
    descriptors.push_back(StorageCleanerPlugin::descriptor());
    return BuiltinCatalog(std::move(descriptors));
}

void TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore& store) noexcept
{
    registerBundledLocalizations(store, embeddedTable("zh-Hans"), embeddedTable("en"));
}

void TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore& store, std::string_view zhHansTable,
                                                  std::string_view enTable) noexcept
{
    registerIfDecoded(store, zhHansTable, "zh-Hans");
    registerIfDecoded(store, enTable, "en");
}

} // namespace tessra
