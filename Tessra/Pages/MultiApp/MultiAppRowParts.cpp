#include "Tessra/Pages/MultiApp/MultiAppRowParts.h"

#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/MultiApp/MultiAppIconView.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"

namespace tessra::MultiAppRowParts {
namespace {

QColor gradeColor(MultiAppCompatibilityGrade grade)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    switch (grade) {
    case MultiAppCompatibilityGrade::a:
        return TessraColors::green(scheme);
    case MultiAppCompatibilityGrade::b:
        return TessraColors::blue(scheme);
    case MultiAppCompatibilityGrade::c:
        return TessraColors::orange(scheme);
    case MultiAppCompatibilityGrade::d:
    case MultiAppCompatibilityGrade::f:
        break;
    }
    return TessraColors::red(scheme);
}

} // namespace

MultiAppIconView* applicationIcon(const QString& path, int side, QWidget* parent)
{
    return new MultiAppIconView(path, side, parent);
}

StatusPill* compatibilityBadge(MultiAppCompatibilityGrade grade, QWidget* parent)
{
    return pill(MultiAppText::format("badge.compatibility", {rawValue(grade)}), gradeColor(grade),
                "multiApp.badge.compatibility", parent);
}

StatusPill* pill(const QString& text, const QColor& color, const char* name, QWidget* parent)
{
    auto* made = new StatusPill(text, color, parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

TessraText* text(const QString& text, const QFont& font, TessraTextTone tone, const char* name)
{
    auto* label = new TessraText(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFont(font);
    label->setTone(tone);
    label->setTextFormat(Qt::PlainText);
    return label;
}

TessraText* line(const QString& text, const QFont& font, const char* name, QWidget* parent)
{
    auto* label = new TessraText(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFont(font);
    label->setMaximumLines(1);
    return label;
}

} // namespace tessra::MultiAppRowParts
