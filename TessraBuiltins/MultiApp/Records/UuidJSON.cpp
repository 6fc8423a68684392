#include "TessraBuiltins/MultiApp/Records/UuidJSON.h"

namespace tessra {

void to_json(Json& json, const Uuid& value)
{
    json = value.text();
}

void from_json(const Json& json, Uuid& value)
{
    const auto text = json::decode<std::string>(json);
    const auto parsed = Uuid::parse(text);
    if (!parsed)
        throw JSONError::decoding("无效的 UUID: " + text);
    value = *parsed;
}

} // namespace tessra
