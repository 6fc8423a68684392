#pragma once

#include "Platform/ToolRunner.h"

#include <string>

/// What a finished tool said, in the form the built-in tools show it.
namespace tessra::ToolOutput {

/// Standard output and standard error, each trimmed, the non-empty ones joined by a
/// line break.
[[nodiscard]] std::string trimmed(const ToolRunner::Result& result);

} // namespace tessra::ToolOutput
