#pragma once

// The X server of a benchmark that starts programs with windows.

#include "tests/Support/PrivateXServer.h"

#include <cstdlib>
#include <optional>

namespace tessra::bench {

/// Starts an Xvfb of the benchmark's own into `server` unless DISPLAY names an X server.
inline void usePrivateXServerUnlessDisplaySet(std::optional<test::PrivateXServer>& server)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        server.emplace();
}

} // namespace tessra::bench
