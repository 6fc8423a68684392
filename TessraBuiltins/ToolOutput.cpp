/*
 * Merges a finished tool's two output streams into one text.
 */
#include "TessraBuiltins/ToolOutput.h"

#include "TessraCore/Foundation/UnicodeText.h"

namespace tessra::ToolOutput {

std::string trimmed(const ToolRunner::Result& result)
{
    const std::string_view output = trimmedWhitespace(result.standardOutput);
    const std::string_view error = trimmedWhitespace(result.standardError);
    // If one is empty, the other is returned without a line break; if both are, the result is
    // empty.
    if (output.empty() || error.empty())
        return std::string(output.empty() ? error : output);
    return std::string(output) + "\n" + std::string(error);
}

} // namespace tessra::ToolOutput
