#include "TessraCore/Foundation/L10n.h"

#include "TessraCore/Foundation/HostLanguage.h"
#include "TessraCore/Foundation/HostStringTables.h"
#include "TessraCore/Foundation/JSONCoding.h"

#include <exception>
#include <map>
#include <optional>

namespace tessra::L10n {
namespace {

using TextTable = std::map<std::string, std::string, std::less<>>;

struct DecodedTables {
    std::map<std::string, TextTable, std::less<>> tables;
};

/// The embedded tables, decoded once; a table that does not decode is left out.
const DecodedTables& decodedTables()
{
    static const DecodedTables decoded = [] {
        DecodedTables result;
        for (const auto& table : HostStringTables::embedded()) {
            try {
                result.tables.emplace(table.language, JSONCoding::decode<TextTable>(table.json));
            } catch (const std::exception&) {
            }
        }
        return result;
    }();
    return decoded;
}

} // namespace

std::string language()
{
    return HostLanguage::current();
}

std::string string(std::string_view key)
{
    const auto& decoded = decodedTables();
    const auto table = decoded.tables.find(language());
    if (table == decoded.tables.end())
        return std::string(key);
    const auto text = table->second.find(key);
    return text == table->second.end() ? std::string(key) : text->second;
}

std::string isolated(std::string_view text)
{
    return "\u2068" + std::string(text) + "\u2069";
}

std::string format(std::string_view key, const std::vector<SafeFormat::Argument>& arguments)
{
    return SafeFormat::format(string(key), arguments);
}

} // namespace tessra::L10n
