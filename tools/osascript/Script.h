#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace osascript {

/// A parsed script of the small language this stand-in understands.
struct Script {
    /// One piece of a shell command: a literal or an argument, quoted for the shell or not.
    struct Part {
        enum class Source { literal, argument };
        Source source = Source::literal;
        std::string text;       ///< literal pieces
        std::size_t item = 0;   ///< argument pieces: 1-based position in argv
        bool shellQuoted = false;
    };

    struct Statement {
        enum class Kind { shellScript, emptyTrash, tryBlock };
        Kind kind = Kind::shellScript;
        /// shellScript: the command, joined from its parts.
        std::vector<Part> command;
        bool withAdministratorPrivileges = false;
        /// tryBlock: what runs, and what runs instead when it raises an error.
        std::vector<Statement> body;
        std::vector<Statement> onError;
    };

    std::vector<Statement> statements;
};

} // namespace osascript
