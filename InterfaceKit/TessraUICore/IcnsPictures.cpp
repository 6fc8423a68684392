/*
 * Walks the length-prefixed blocks of an ICNS file and records the largest side found in the
 * headers of its PNG entries, without decoding a picture. The top-level loop checks each block's
 * length before handing it on by type to the table, container or entry reader. These all end in
 * readEntry, which updates the shared maximum. A failure at any level ends the walk with no
 * result.
 */
#include "InterfaceKit/TessraUICore/IcnsPictures.h"

#include <algorithm>

namespace tessra {
namespace {

constexpr qsizetype kBlockHeader = 8;

// The array of five is four characters and the terminator. "icns" becomes 0x69636E73, and the
// quint8 casts keep a negative char from spreading sign bits over the others.
constexpr quint32 fourCharacterCode(const char (&name)[5])
{
    return quint32(quint8(name[0])) << 24 | quint32(quint8(name[1])) << 16 | quint32(quint8(name[2])) << 8
         | quint8(name[3]);
}

} // namespace

std::optional<quint32> IcnsPictures::largestPngSide(const QByteArray& icns)
{
    const qsizetype size = icns.size();
    // The size test also guards the read of the declared length at bytes 4 to 7.
    if (size < kBlockHeader || !icns.startsWith("icns"))
        return std::nullopt;
    IcnsPictures pictures(icns);
    const qsizetype declared = pictures.bigEndian32(4);
    if (declared < kBlockHeader || declared > size)
        return std::nullopt;
    for (qsizetype offset = kBlockHeader; offset < size;) {
        const std::optional<qsizetype> length = pictures.blockLength(offset, size);
        if (!length || !pictures.readBlock(offset, *length))
            return std::nullopt;
        // Lengths include the 8-byte header and are never below 8, so every pass moves forward and
        // the loop ends.
        offset += *length;
    }
    return pictures.m_largest;
}

quint32 IcnsPictures::bigEndian32(qsizetype offset) const
{
    quint32 value = 0;
    for (qsizetype index = 0; index < 4; ++index)
        value = (value << 8) | quint8(m_icns[offset + index]);
    return value;
}

std::optional<qsizetype> IcnsPictures::blockLength(qsizetype offset, qsizetype end) const
{
    if (end - offset < kBlockHeader)
        return std::nullopt;
    const qsizetype length = bigEndian32(offset + 4);
    // Comparing with the bytes left avoids adding an unchecked length to the offset. With 30 bytes
    // left, a length of 40 is refused.
    if (length < kBlockHeader || length > end - offset)
        return std::nullopt;
    return length;
}

bool IcnsPictures::readBlock(qsizetype offset, qsizetype length)
{
    const qsizetype data = offset + kBlockHeader;
    switch (bigEndian32(offset)) {
    case fourCharacterCode("TOC "):
        return readTableOfContents(data, length);
    case fourCharacterCode("tile"):
    case fourCharacterCode("over"):
    case fourCharacterCode("open"):
    case fourCharacterCode("drop"):
    case fourCharacterCode("odrp"):
        return readContainer(data, offset + length);
    case fourCharacterCode("icns"):
    case fourCharacterCode("icnV"):
    case fourCharacterCode("clut"):
        return true; // the reader skips these
    default:
        return readEntry(data, length - kBlockHeader);
    }
}

/// The reader takes the entries' lengths from the table alone, so each must lie in the file.
bool IcnsPictures::readTableOfContents(qsizetype data, qsizetype tableBlockLength)
{
    // For a table block at offset 8 with length 24, data is 16 and the table ends at 32, leaving
    // room for two entries. The first entry's block header is at 32, so its data starts at 40.
    const qsizetype tableEnd = data - kBlockHeader + tableBlockLength;
    // The first entry's data follows the table and the block header after it.
    qsizetype entryData = data + tableBlockLength;
    for (qsizetype entry = data; entry + kBlockHeader <= tableEnd; entry += kBlockHeader) {
        if (bigEndian32(entry) == 0)
            return true; // the reader stops trusting the table here
        const qsizetype length = bigEndian32(entry + 4);
        // If entryData is already past the end, the right side is negative and the test still
        // fails the file.
        if (length < kBlockHeader || length - kBlockHeader > m_icns.size() - entryData)
            return false;
        if (!readEntry(entryData, length - kBlockHeader))
            return false;
        // The full length covers this entry's data and the header of the next block, so the offset
        // lands on the next entry's data.
        entryData += length;
    }
    return true;
}

bool IcnsPictures::readContainer(qsizetype data, qsizetype end)
{
    for (qsizetype offset = data; offset < end;) {
        const std::optional<qsizetype> length = blockLength(offset, end);
        // Blocks inside a container are read as plain entries, so a container nested in another is
        // not opened.
        if (!length || !readEntry(offset + kBlockHeader, *length - kBlockHeader))
            return false;
        offset += *length;
    }
    return true;
}

/// An entry whose data starts as a PNG counts with the size its header declares.
bool IcnsPictures::readEntry(qsizetype data, qsizetype length)
{
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    constexpr qsizetype kSizeEnd = 24;
    // Data that is not a PNG is accepted and leaves the maximum alone.
    if (length < pngSignature.size() || m_icns.mid(data, pngSignature.size()) != pngSignature)
        return true;
    // The signature takes 8 bytes, the first chunk's length and type another 8, then come width at
    // 16 and height at 20. A PNG cut off before byte 24 fails the file.
    if (length < kSizeEnd)
        return false;
    m_largest = std::max({m_largest, bigEndian32(data + 16), bigEndian32(data + 20)});
    return true;
}

} // namespace tessra
