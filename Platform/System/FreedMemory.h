#pragma once

namespace tessra::FreedMemory {

/// Hands the memory the allocator holds free back to the system, for a long-running program
/// that has just let go of a burst of large temporary buffers (decoded pictures on many
/// threads leave each thread's heap grown). Slow for a large heap: call it off the main
/// thread. Does nothing where the allocator offers no such call.
void returnToSystem() noexcept;

} // namespace tessra::FreedMemory
