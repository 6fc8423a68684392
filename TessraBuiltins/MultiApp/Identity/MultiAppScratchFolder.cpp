#include "TessraBuiltins/MultiApp/Identity/MultiAppScratchFolder.h"

#include "Platform/Files/PrivateTemporaryDirectory.h"
#include "TessraCore/Foundation/Uuid.h"

#include <system_error>

namespace tessra {

MultiAppScratchFolder::MultiAppScratchFolder()
    : m_path(PrivateTemporaryDirectory::ensure() / ("multiapp-" + Uuid::random().text()))
{
    std::filesystem::create_directory(m_path);
}

MultiAppScratchFolder::~MultiAppScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace tessra
