#pragma once

#include "TessraCore/Repository/RepositoryConfig.h"

#include <exception>

namespace tessra {

/// An enabled repository whose catalogue could not be read, fetched or taken from the
/// cache, with the error that said why.
struct RepositoryFailure final {
    RepositoryConfig repository;
    std::exception_ptr error;
};

} // namespace tessra
