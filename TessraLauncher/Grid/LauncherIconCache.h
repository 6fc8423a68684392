#pragma once

#include <QImage>
#include <QObject>

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tessra {

struct LauncherItem;

/// The grid's decoded icons, keyed by icon source and pixel size, held up to a cap of
/// decoded pixels (the least recently painted go first). Files are decoded on the worker
/// pool, theme names through the icon theme here; `iconArrived` follows each new icon.
/// Main thread.
class LauncherIconCache final : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t kDefaultCapacityBytes = std::size_t{24} * 1024 * 1024;

    explicit LauncherIconCache(QObject* parent = nullptr);

    /// The icon of `item` at `pixelSide`, marked as just painted; null until it has arrived.
    [[nodiscard]] QImage image(const LauncherItem& item, int pixelSide);
    /// Whether the icon of `item` at `pixelSide` has arrived (it may be null: there is none to show).
    [[nodiscard]] bool holds(const LauncherItem& item, int pixelSide) const;
    /// Asks for the icons of `items` at `pixelSide`, in that order, that are neither held nor asked for.
    void request(const std::vector<const LauncherItem*>& items, int pixelSide);

    /// Bytes of decoded pixels held now.
    [[nodiscard]] std::size_t bytes() const noexcept { return m_bytes; }
    [[nodiscard]] std::size_t capacity() const noexcept { return m_capacity; }
    /// For tests and benchmarks: a smaller or larger cap.
    void setCapacity(std::size_t bytes);

signals:
    void iconArrived();

private:
    struct Entry {
        QImage image;
        std::list<std::string>::iterator use;
    };

    void store(const std::string& key, QImage image);
    void evict();

    std::unordered_map<std::string, Entry> m_entries;
    /// Keys, most recently painted first.
    std::list<std::string> m_uses;
    std::unordered_set<std::string> m_pending;
    std::size_t m_bytes = 0;
    std::size_t m_capacity = kDefaultCapacityBytes;
};

} // namespace tessra
