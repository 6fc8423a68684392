#pragma once

#include "TessraCore/Foundation/Uuid.h"

#include <string_view>

namespace tessra::NameBasedUuid {

/// The name space of names that are URLs: 6BA7B811-9DAD-11D1-80B4-00C04FD430C8.
[[nodiscard]] Uuid urlNamespace();

/// The version-5 UUID of `name` in `nameSpace`: SHA-1 over the name space's bytes and
/// the name's, cut to 16 bytes with the version and variant bits set. The same name
/// always gives the same UUID.
[[nodiscard]] Uuid make(const Uuid& nameSpace, std::string_view name);

} // namespace tessra::NameBasedUuid
