#include "TessraCore/Host/PluginUpToDate.h"

#include "TessraCore/Foundation/TessraError.h"

namespace tessra {

PluginUpToDate::PluginUpToDate(std::string pluginID, std::string currentVersion, std::string offeredVersion)
    : m_pluginID(std::move(pluginID))
    , m_currentVersion(std::move(currentVersion))
    , m_description(
          TessraError::operationFailed(offeredVersion + " 不是高于当前版本 " + m_currentVersion + " 的更新").description())
{
}

} // namespace tessra
