#pragma once

// The JSON form of a UUID in the multi-app records: canonical upper-case text when
// written; either letter case when read, any other form failing the read.

#include "TessraCore/Foundation/JSONFields.h"
#include "TessraCore/Foundation/Uuid.h"

namespace tessra {

void to_json(Json& json, const Uuid& value);
void from_json(const Json& json, Uuid& value);

} // namespace tessra
