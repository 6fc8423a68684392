#pragma once

#include <QImage>

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tessra {

/// The last blurred backdrops by key (picture path, "|", target width, "x", target
/// height), so that showing the launcher again or another screen reuses them. Holds at
/// most six; the oldest insertion goes first. Any thread: the lock guards only the
/// lookup and the insertion.
class BackdropImageCache final {
public:
    static constexpr std::size_t kCapacity = 6;

    /// The program's one cache.
    [[nodiscard]] static BackdropImageCache& shared();

    [[nodiscard]] std::optional<QImage> find(const std::string& key) const;
    /// Stores `image` under `key` and lets the oldest keys go beyond six.
    void insert(const std::string& key, const QImage& image);

private:
    mutable std::mutex m_mutex;
    std::map<std::string, QImage> m_images;
    std::deque<std::string> m_order;
};

} // namespace tessra
