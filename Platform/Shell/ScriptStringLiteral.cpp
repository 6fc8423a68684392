#include "Platform/Shell/ScriptStringLiteral.h"

namespace tessra {

std::string scriptStringLiteral(std::string_view text)
{
    std::string literal = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            literal += '\\';
        literal += c;
    }
    return literal + "\"";
}

} // namespace tessra
