#pragma once

#include "TessraCore/Host/BuiltinPluginDescriptor.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace tessra {

/// Command id → handler, as a built-in descriptor holds it.
using BuiltinCommandTable = std::map<std::string, BuiltinPluginDescriptor::Handler, std::less<>>;

/// The table of a built-in's fixed (id, handler) list. An id listed twice is a
/// mistake in the program itself: it is reported on stderr and the program stops.
[[nodiscard]] BuiltinCommandTable builtinCommandTable(
    std::initializer_list<std::pair<std::string, BuiltinPluginDescriptor::Handler>> entries);

} // namespace tessra
