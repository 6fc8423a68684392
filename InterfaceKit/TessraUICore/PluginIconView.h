#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <optional>

namespace tessra {

/// A plug-in's icon in a `size` × `size` square: the picture when its bytes are a
/// small enough PNG, JPEG, ICNS, TIFF or WebP image, else the fallback symbol in
/// `tint` on a rounded glass tile. Pictures come from outside, so nothing else
/// is decoded (no vector formats), and the size is read from the header first: for an
/// ICNS, of every picture Qt's reader would find in it, and one whose lengths pass the
/// end of the file counts as damaged.
class PluginIconView final : public QWidget {
    Q_OBJECT

public:
    /// Pictures larger than this on a side are not decoded.
    static constexpr int kMaximumSide = 4096;
    /// Icon files larger than this are not read.
    static constexpr qint64 kMaximumFileBytes = 16 * 1024 * 1024;

    enum class Decoding { decoded, noData, notAPicture, formatRefused, tooLarge, damaged };

    struct Result {
        Decoding decoding = Decoding::noData;
        QImage image;
    };

    PluginIconView(std::optional<QByteArray> iconData, const QString& systemName, int size, const QColor& tint,
                   QWidget* parent = nullptr);
    /// The icon read from a file (a missing or oversized file shows the fallback).
    static PluginIconView* fromFile(const std::filesystem::path& file, const QString& systemName, int size,
                                    const QColor& tint, QWidget* parent = nullptr);

    /// Decodes icon bytes under the rules above.
    [[nodiscard]] static Result decode(const std::optional<QByteArray>& iconData);
    /// The same, keeping nothing: for callers that scale the picture at once and hold their
    /// own copy, so that no full-size picture stays behind.
    [[nodiscard]] static Result decodeUncached(const std::optional<QByteArray>& iconData);

    [[nodiscard]] bool isShowingPicture() const noexcept { return !m_image.isNull(); }
    [[nodiscard]] Decoding decoding() const noexcept { return m_decoding; }
    /// The symbol drawn when no picture is.
    [[nodiscard]] const QString& systemName() const noexcept { return m_systemName; }
    /// The fallback symbol's side (0.42 of the view's) and the tile's corner radius (0.26).
    [[nodiscard]] qreal symbolSize() const noexcept { return 0.42 * m_size; }
    [[nodiscard]] qreal cornerRadius() const noexcept { return 0.26 * m_size; }

    [[nodiscard]] QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    Decoding m_decoding = Decoding::noData;
    QString m_systemName;
    int m_size = 0;
    QColor m_tint;
};

} // namespace tessra
