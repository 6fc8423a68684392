#include "TessraBuiltins/Catalog/BuiltinCommandTable.h"

#include <cstdio>
#include <cstdlib>

namespace tessra {

BuiltinCommandTable builtinCommandTable(
    std::initializer_list<std::pair<std::string, BuiltinPluginDescriptor::Handler>> entries)
{
    BuiltinCommandTable table;
    for (const auto& [id, handler] : entries) {
        if (!table.emplace(id, handler).second) {
            std::fprintf(stderr, "builtinCommandTable: duplicate command id %s\n", id.c_str());
            std::abort();
        }
    }
    return table;
}

} // namespace tessra
