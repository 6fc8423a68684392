#pragma once

#include "TessraCore/Repository/CatalogPluginSource.h"
#include "TessraCore/Repository/RepositoryFailure.h"

#include <vector>

namespace tessra {

/// The market's list and the enabled repositories left out of it because their catalogue
/// failed, in list order.
struct CatalogListing final {
    std::vector<CatalogPluginSource> plugins;
    std::vector<RepositoryFailure> failures;
};

} // namespace tessra
