#pragma once

#include "TessraCore/Host/CommandResult.h"

#include <functional>
#include <string>
#include <vector>

namespace tessra {

/// Runs one declared command of the page's plug-in with its arguments and calls `done`
/// exactly once, on the main thread, with the result; a failure arrives as a result
/// whose `success` is false, never as an error.
using UISchemaRunCommand = std::function<void(const std::string& commandID, std::vector<std::string> arguments,
                                              std::function<void(CommandResult)> done)>;

} // namespace tessra
