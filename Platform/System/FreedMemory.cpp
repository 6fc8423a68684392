#include "Platform/System/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tessra::FreedMemory {

void returnToSystem() noexcept
{
#if defined(__GLIBC__)
    // Trims every heap, not only the main one's top: free pages inside them go back too.
    (void)::malloc_trim(0);
#endif
}

} // namespace tessra::FreedMemory
