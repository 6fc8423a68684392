#include "TessraBuiltins/SystemInfo/DisplaySource.h"

#include <mutex>
#include <utility>

namespace tessra {
namespace {

struct InstalledSource {
    std::mutex lock;
    std::shared_ptr<const DisplaySource> source; // guarded by `lock`
};

InstalledSource& installedSource()
{
    static InstalledSource installed;
    return installed;
}

} // namespace

void DisplaySource::install(std::shared_ptr<const DisplaySource> source)
{
    auto& installed = installedSource();
    const std::lock_guard guard(installed.lock);
    installed.source = std::move(source);
}

std::shared_ptr<const DisplaySource> DisplaySource::installed()
{
    auto& installed = installedSource();
    const std::lock_guard guard(installed.lock);
    return installed.source;
}

} // namespace tessra
