#pragma once

#include "InterfaceKit/TessraUICore/TessraTextTone.h"

#include <QFont>
#include <QString>

class QWidget;

namespace tessra {

class TessraText;

/// A plain-text label held to `lines` lines, elided at the end of the last one; the
/// whole text stays readable in its tooltip. Pages use it for names and descriptions
/// that come from outside (catalogues, manifests), which may be of any length.
[[nodiscard]] TessraText* makeElidedLabel(const QString& text, int lines, const QFont& font,
                                          TessraTextTone tone = TessraTextTone::primary, QWidget* parent = nullptr);

/// Gives a label made by `makeElidedLabel` a new text (and tooltip).
void setElidedText(TessraText& label, const QString& text);

} // namespace tessra
