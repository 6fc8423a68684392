#pragma once

#include <QImage>
#include <QObject>

#include <cstddef>
#include <deque>
#include <filesystem>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tessra {

struct LauncherItem;

/// The grid's decoded icons, keyed by icon source and pixel size, held up to a cap of
/// decoded pixels (the least recently painted go first). Files are decoded on the worker
/// pool, a few at a time, theme names through the icon theme here; `iconArrived` follows
/// each new icon. Only the icons the last request named wait for a decoder: turning past
/// pages does not pile up work, nor the memory of many pictures being decoded at once.
/// Main thread.
class LauncherIconCache final : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t kDefaultCapacityBytes = std::size_t{24} * 1024 * 1024;
    /// Files decoded at the same time.
    static constexpr std::size_t kConcurrentDecodes = 4;

    explicit LauncherIconCache(QObject* parent = nullptr);

    /// The icon of `item` at `pixelSide`, marked as just painted; null until it has arrived.
    [[nodiscard]] QImage image(const LauncherItem& item, int pixelSide);
    /// Whether the icon of `item` at `pixelSide` has arrived (it may be null: there is none to show).
    [[nodiscard]] bool holds(const LauncherItem& item, int pixelSide) const;
    /// Asks for the icons of `items` at `pixelSide`, in that order, that are neither held nor
    /// being decoded; those an earlier call asked for and no decoder has taken yet are dropped.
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
    struct Decode {
        std::string key;
        std::filesystem::path source;
        /// A custom instance icon's application, whose icon stands in when the file cannot be read.
        std::filesystem::path fallback;
        int pixelSide = 0;
    };

    void store(const std::string& key, QImage image);
    void evict();
    /// Hands waiting decodes to the pool while fewer than `kConcurrentDecodes` run.
    void startDecodes();

    std::unordered_map<std::string, Entry> m_entries;
    /// Keys, most recently painted first.
    std::list<std::string> m_uses;
    /// Keys being decoded now.
    std::unordered_set<std::string> m_decoding;
    std::deque<Decode> m_waiting;
    std::size_t m_bytes = 0;
    std::size_t m_capacity = kDefaultCapacityBytes;
};

} // namespace tessra
