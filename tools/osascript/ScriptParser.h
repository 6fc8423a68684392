#pragma once

#include "tools/osascript/Script.h"

#include <string>
#include <vector>

namespace osascript {

/// Reads the script's lines (one per -e, each possibly holding line breaks):
///   on run [argv] … end run            the handler, around everything else
///   try … [on error …] end try
///   do shell script <expression> [with administrator privileges]
///   tell application "Finder" to empty trash
///   -- a comment, to the end of the line
/// An expression joins, with "&", string literals and `quoted form of` a literal or
/// `(item N of argv)`, with optional parentheses. Keywords ignore case. Arguments
/// can only be used through `quoted form of`, so none can change a command.
/// Throws `ScriptSyntaxError`.
[[nodiscard]] Script parseScript(const std::vector<std::string>& lines);

} // namespace osascript
