#pragma once

#include <QCache>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>
#include <set>

namespace tessra {

/// The icons of the multi-app page's rows and sheets, one cache for the process, keyed
/// by the file path's text. A miss answers at once with the icon of the path's type and
/// reads the file's own image in the background, one request per path in flight; when it
/// arrives it is kept and `iconChanged` names the path (no image: the type icon stays).
/// Entries leave only when the cache is over its cost cap, as under memory pressure.
/// Main thread only.
class MultiAppIconCache final : public QObject {
    Q_OBJECT

public:
    /// Where icons come from.
    struct Sources {
        /// The icon of a path's type, by name only (main thread).
        std::function<QIcon(const QString& path)> typeIcon;
        /// The file's own image at about `pixelSide` (any thread); none when it has none.
        std::function<std::optional<QImage>(const QString& path, int pixelSide)> image;
    };

    /// What the cache may hold, in bytes of decoded pixels.
    static constexpr int kCostCap = 64 * 1024 * 1024;
    /// The side the images are read at: the largest the page draws, at twice the density.
    static constexpr int kImageSide = 128;

    /// The process's cache, made on first use as a child of the application.
    [[nodiscard]] static MultiAppIconCache& shared();

    /// The icon of `path` as far as it is known now.
    [[nodiscard]] QIcon icon(const QString& path);
    /// Replaces the sources and forgets every icon (tests).
    void setSources(Sources sources);

signals:
    void iconChanged(const QString& path);

private:
    explicit MultiAppIconCache(QObject* parent);

    Sources m_sources;
    QCache<QString, QIcon> m_icons{kCostCap};
    std::set<QString> m_loading;
    /// Bumped by `setSources`, so an answer of the old sources is dropped.
    int m_generation = 0;
};

/// `MultiAppIconCache::shared()`.
[[nodiscard]] inline MultiAppIconCache& multiAppIconCache()
{
    return MultiAppIconCache::shared();
}

} // namespace tessra
