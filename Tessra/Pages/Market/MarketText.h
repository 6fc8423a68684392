#pragma once

#include <QFont>
#include <QString>

/// Text helpers the market's entries and sheets share.
namespace tessra::MarketText {

/// The kit's font at `pixelSize` in a monospaced design.
[[nodiscard]] QFont monospaced(qreal pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace tessra::MarketText
