#include "TessraCore/Foundation/HostLanguage.h"

#include "TessraCore/Foundation/HostStringTables.h"
#include "TessraCore/Foundation/Localization.h"

#include <vector>

namespace tessra::HostLanguage {

std::string current()
{
    return forLanguages(Localization::preferredLanguages());
}

std::string forLanguages(const std::vector<std::string>& preferredLanguages)
{
    std::vector<std::string> languages;
    for (const auto& table : HostStringTables::embedded())
        languages.emplace_back(table.language);
    // English, as plug-in texts fall back to it too.
    return Localization::bestMatch(languages, preferredLanguages).value_or("en");
}

} // namespace tessra::HostLanguage
