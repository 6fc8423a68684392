#include "Tessra/Pages/MultiApp/MultiAppIconCache.h"

#include "Platform/Qt/RunAsync.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace tessra {
namespace {

constexpr int kBytesPerPixel = 4;
/// A theme icon is shared with the theme; it costs the cache next to nothing.
constexpr int kTypeIconCost = 1;

/// The theme's generic icons: a folder, else an application.
MultiAppIconCache::Sources themeSources()
{
    return {
        [](const QString& path) {
            const bool bundle = path.endsWith(QStringLiteral(".app"));
            const bool folder = !bundle && QFileInfo(path).isDir();
            return QIcon::fromTheme(folder ? QStringLiteral("folder") : QStringLiteral("application-x-executable"));
        },
        [](const QString&, int) -> std::optional<QImage> { return std::nullopt; },
    };
}

int costOf(const QImage& image)
{
    return std::max(1, image.width() * image.height() * kBytesPerPixel);
}

} // namespace

MultiAppIconCache::MultiAppIconCache(QObject* parent) : QObject(parent), m_sources(themeSources())
{
}

MultiAppIconCache& MultiAppIconCache::shared()
{
    // Owned by the application: a new application (as in tests) gets a new cache.
    static QPointer<MultiAppIconCache> cache;
    if (!cache)
        cache = new MultiAppIconCache(QCoreApplication::instance());
    return *cache;
}

QIcon MultiAppIconCache::icon(const QString& path)
{
    if (const QIcon* known = m_icons.object(path))
        return *known;
    const QIcon typeIcon = m_sources.typeIcon ? m_sources.typeIcon(path) : QIcon();
    if (!m_sources.image || m_loading.contains(path))
        return typeIcon;
    m_loading.insert(path);
    runAsync(
        this, [image = m_sources.image, path] { return image(path, kImageSide); },
        [this, path, typeIcon, generation = m_generation](AsyncResult<std::optional<QImage>> result) {
            if (generation != m_generation)
                return;
            m_loading.erase(path);
            if (!result.hasValue() || !result.value() || result.value()->isNull()) {
                // Kept, so the file is not read again at every redraw.
                m_icons.insert(path, new QIcon(typeIcon), kTypeIconCost);
                return;
            }
            const QImage& image = *result.value();
            m_icons.insert(path, new QIcon(QPixmap::fromImage(image)), costOf(image));
            emit iconChanged(path);
        });
    return typeIcon;
}

void MultiAppIconCache::setSources(Sources sources)
{
    m_sources = std::move(sources);
    m_icons.clear();
    m_loading.clear();
    ++m_generation;
}

} // namespace tessra
