#pragma once

#include "InterfaceKit/TessraUICore/TessraTextTone.h"

#include <QFont>
#include <QString>

namespace tessra {
class TessraText;
} // namespace tessra

/// Text helpers the market's entries and sheets share.
namespace tessra::MarketText {

/// The host table's text of `key`.
[[nodiscard]] QString host(const char* key);

/// A plain-text label named `objectName`, held to `lines` lines (0: as many as needed).
[[nodiscard]] TessraText* label(const QString& text, const QFont& font, TessraTextTone tone, int lines,
                                const char* objectName);

/// The kit's font at `pixelSize` in a monospaced design.
[[nodiscard]] QFont monospaced(qreal pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace tessra::MarketText
