#pragma once

#include <QFont>
#include <QString>

#include <cstdint>

/// Text helpers the market's entries and sheets share.
namespace tessra::MarketText {

/// A package size in the file style of byte counts.
[[nodiscard]] QString fileBytes(std::int64_t bytes);

/// The kit's font at `pixelSize` in a monospaced design.
[[nodiscard]] QFont monospaced(qreal pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace tessra::MarketText
