/*
 * Builds the small widgets that list rows are put together from, and resets a card to a fresh row.
 * restartRow clears the card and returns a layout with the icon and the texts in place, to which a
 * caller can add more. The badge and label functions keep no state; the colours they look up come
 * from the appearance scheme at the time of the call.
 */
#include "Tessra/Pages/MultiApp/MultiAppRowParts.h"

#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/Manager/MiddleElidedLabel.h"
#include "Tessra/Pages/MultiApp/MultiAppIconView.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"

#include <QHBoxLayout>

namespace tessra::MultiAppRowParts {
namespace {

// D, F and a value outside the enumeration leave the switch and get red. With no default case,
// compilers that check enumeration switches can report a grade added later.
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

// Everything in the row goes into one `content` widget, so removing that widget at the next
// restart takes the icon, the texts and the added buttons along. The returned layout belongs to
// `content` and must not be kept past that restart.
QHBoxLayout* restartRow(TessraGlassPanel& card, const std::filesystem::path& iconPath, QWidget* texts)
{
    while (QLayoutItem* item = card.body()->takeAt(0)) {
        // Later: the row may be rebuilt from one of its own buttons' actions.
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    auto* content = new QWidget(&card);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kRowContentSpacing);
    row->addWidget(applicationIcon(MultiAppText::plain(iconPath.string()), kRowIconSide, content));
    texts->setParent(content);
    row->addWidget(texts, 1);
    card.body()->addWidget(content);
    return row;
}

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

// Made without a parent: the widget that takes the label in becomes its owner, as `content` does
// for the texts given to restartRow. With the plain text format, markup characters in a name show
// as typed.
TessraText* text(const QString& text, const QFont& font, TessraTextTone tone, const char* name)
{
    auto* label = new TessraText(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFont(font);
    label->setTone(tone);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* pathLabel(const std::filesystem::path& path, QWidget* parent)
{
    auto* label = new MiddleElidedLabel(parent);
    label->setObjectName(QStringLiteral("multiApp.path"));
    label->setFont(PageFonts::monospaced(10));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, TessraColors::tertiaryText(TessraAppearance::shared().scheme()));
    label->setPalette(palette);
    label->setFullText(MultiAppText::plain(path.string()));
    return label;
}

// The key is put together from the engine's raw value: a raw value of "x" asks for
// "engine.x.name", so a new engine needs a table entry under such a key.
QString engineName(MultiAppEngine engine)
{
    return MultiAppText::string("engine." + std::string(rawValue(engine)) + ".name");
}

QString isolationLevelName(int level)
{
    // Levels 0 to 4 have a key of their own: 2 gives "isolation.level.2", while -1 and 5 give the
    // unknown text instead of a key made from the number.
    if (level < 0 || level > 4)
        return MultiAppText::string("isolation.level.unknown");
    return MultiAppText::string("isolation.level." + std::to_string(level));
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
