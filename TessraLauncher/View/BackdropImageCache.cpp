/*
 * Keeps the images in a map for lookup and their keys in a queue for eviction, both changed under
 * one lock so that they name the same keys.
 */
#include "TessraLauncher/View/BackdropImageCache.h"

namespace tessra {

BackdropImageCache& BackdropImageCache::shared()
{
    static BackdropImageCache cache;
    return cache;
}

std::optional<QImage> BackdropImageCache::find(const std::string& key) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_images.find(key);
    if (found == m_images.end())
        return std::nullopt;
    return found->second;
}

void BackdropImageCache::insert(const std::string& key, const QImage& image)
{
    const std::lock_guard lock(m_mutex);
    // A known key gets the new image but keeps its place in the queue; queued twice, it would be
    // evicted by its older entry.
    if (m_images.insert_or_assign(key, image).second)
        m_order.push_back(key);
    while (m_order.size() > kCapacity) {
        m_images.erase(m_order.front());
        m_order.pop_front();
    }
}

} // namespace tessra
