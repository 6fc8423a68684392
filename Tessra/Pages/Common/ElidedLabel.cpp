#include "Tessra/Pages/Common/ElidedLabel.h"

#include "InterfaceKit/TessraUICore/TessraText.h"

#include <QSizePolicy>

namespace tessra {

TessraText* makeElidedLabel(const QString& text, int lines, const QFont& font, TessraTextTone tone, QWidget* parent)
{
    auto* label = new TessraText({}, parent);
    label->setTextFont(font);
    label->setTone(tone);
    label->setMaximumLines(lines < 1 ? 1 : lines);
    // Elide rather than widen the column the label sits in.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setElidedText(*label, text);
    return label;
}

void setElidedText(TessraText& label, const QString& text)
{
    label.setText(text);
    // A tooltip is rich text when it looks like markup; escape it so outside text stays plain.
    label.setToolTip(text.isEmpty() ? QString() : QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped()));
}

} // namespace tessra
