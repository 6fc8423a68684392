/*
 * Turns icon requests into held images: request() stores theme icons at once and queues files,
 * startDecodes() moves queued files to the pool, and each finished decode is stored and starts the
 * next. A key passes from waiting to decoding to held, and the checks on the way keep it from
 * being decoded twice at once.
 */
#include "TessraLauncher/Grid/LauncherIconCache.h"

#include "Platform/Qt/RunAsync.h"
#include "TessraBuiltins/Qt/FileIcons.h"
#include "TessraLauncher/Model/LauncherItem.h"

#include <QIcon>

namespace tessra {
namespace {

std::string keyOf(const std::string& source, int pixelSide)
{
    // The size comes first, and digits contain no line break, so two different pairs never share a
    // key: 64 and "/a.png" give "64\n/a.png".
    return std::to_string(pixelSide) + '\n' + source;
}

std::size_t sizeOf(const QImage& image)
{
    return static_cast<std::size_t>(image.sizeInBytes());
}

/// A custom instance icon that cannot be read gives way to its application's.
QImage decodeFile(const std::filesystem::path& source, const std::filesystem::path& fallback, int pixelSide)
{
    QImage image = FileIcons::image(source, pixelSide);
    if (image.isNull() && !fallback.empty() && fallback != source)
        image = FileIcons::image(fallback, pixelSide);
    return image;
}

} // namespace

LauncherIconCache::LauncherIconCache(QObject* parent)
    : QObject(parent)
{
}

QImage LauncherIconCache::image(const LauncherItem& item, int pixelSide)
{
    const auto found = m_entries.find(keyOf(item.iconSource, pixelSide));
    if (found == m_entries.end())
        return {};
    // Splicing moves the list node without invalidating the iterator kept in the entry.
    m_uses.splice(m_uses.begin(), m_uses, found->second.use);
    return found->second.image;
}

bool LauncherIconCache::holds(const LauncherItem& item, int pixelSide) const
{
    return m_entries.contains(keyOf(item.iconSource, pixelSide));
}

void LauncherIconCache::request(const std::vector<const LauncherItem*>& items, int pixelSide)
{
    // Decodes already running are not cancelled; their results are still stored.
    m_waiting.clear();
    for (const LauncherItem* item : items) {
        const std::string key = keyOf(item->iconSource, pixelSide);
        if (m_entries.contains(key) || m_decoding.contains(key))
            continue;
        const std::filesystem::path source(item->iconSource);
        if (item->iconSource.empty()) {
            store(key, {});
            continue;
        }
        if (!source.is_absolute()) {
            // A desktop entry's theme name: the theme is read here, on the main thread.
            store(key, QIcon::fromTheme(QString::fromStdString(item->iconSource)).pixmap(pixelSide).toImage());
            continue;
        }
        const bool instance = item->kind == LauncherItem::Kind::instance;
        m_waiting.push_back({key, source, instance ? item->appURL : std::filesystem::path(), pixelSide});
    }
    startDecodes();
}

void LauncherIconCache::startDecodes()
{
    while (m_decoding.size() < kConcurrentDecodes && !m_waiting.empty()) {
        Decode decode = std::move(m_waiting.front());
        m_waiting.pop_front();
        // One request may name the same icon twice; the second copy is dropped here, whether the
        // first is still decoding or has arrived.
        if (m_entries.contains(decode.key) || !m_decoding.insert(decode.key).second)
            continue;
        runAsync(this, [decode] { return decodeFile(decode.source, decode.fallback, decode.pixelSide); },
                 [this, key = decode.key](AsyncResult<QImage> result) {
                     // The key is released before the signal and the next start, so the free slot
                     // counts at once.
                     m_decoding.erase(key);
                     store(key, result.hasValue() ? result.value() : QImage());
                     emit iconArrived();
                     startDecodes();
                 });
    }
}

void LauncherIconCache::setCapacity(std::size_t bytes)
{
    m_capacity = bytes;
    evict();
}

// The key must not be held yet, or its bytes would be counted twice.
void LauncherIconCache::store(const std::string& key, QImage image)
{
    // An icon that cannot be shown is kept too (as a null image), so it is not asked for again.
    m_uses.push_front(key);
    m_bytes += sizeOf(image);
    m_entries[key] = Entry{std::move(image), m_uses.begin()};
    evict();
}

void LauncherIconCache::evict()
{
    // The newest entry stays even if it alone exceeds the cap, so an icon just stored can still be
    // painted.
    while (m_bytes > m_capacity && m_uses.size() > 1) {
        const auto entry = m_entries.find(m_uses.back());
        m_bytes -= sizeOf(entry->second.image);
        m_entries.erase(entry);
        m_uses.pop_back();
    }
}

} // namespace tessra
