#pragma once

#include <QByteArray>

#include <optional>

namespace tessra {

/// The PNG pictures inside an ICNS file, found the way Qt's reader finds them: every
/// block after the header to the end of the bytes (the reader goes on past a shorter
/// declared length), the entries of the table of contents and those inside the variant
/// containers ("tile", "over", "open", "drop", "odrp"). The reader reports no size
/// before decoding and decodes embedded PNGs whole; its other entry types are at most
/// 4096 pixels a side.
class IcnsPictures final {
public:
    /// The longest side the PNG pictures declare (0 for none); nothing when a length
    /// exceeds what the file holds or the file is malformed otherwise.
    [[nodiscard]] static std::optional<quint32> largestPngSide(const QByteArray& icns);

private:
    explicit IcnsPictures(const QByteArray& icns) : m_icns(icns) {}

    [[nodiscard]] quint32 bigEndian32(qsizetype offset) const;
    /// The length of the block at `offset`, which must end by `end`.
    [[nodiscard]] std::optional<qsizetype> blockLength(qsizetype offset, qsizetype end) const;
    bool readBlock(qsizetype offset, qsizetype length);
    bool readTableOfContents(qsizetype data, qsizetype tableBlockLength);
    bool readContainer(qsizetype data, qsizetype end);
    bool readEntry(qsizetype data, qsizetype length);

    const QByteArray& m_icns;
    quint32 m_largest = 0;
};

} // namespace tessra
