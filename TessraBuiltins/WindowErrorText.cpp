#include "TessraBuiltins/WindowErrorText.h"

#include "TessraCore/Foundation/ErrorDescription.h"

namespace tessra {

std::string describeForWindow(std::exception_ptr error) noexcept
{
    return describe(error);
}

} // namespace tessra
