#include "Tessra/Pages/Market/SheetButtons.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassActionButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "TessraCore/Foundation/L10n.h"

#include <QKeySequence>

namespace tessra::SheetButtons {
namespace {

constexpr int kLargeHeight = 32;
constexpr int kLargeFontSize = 13;

QAbstractButton* large(QAbstractButton* button)
{
    button->setFont(TessraFonts::system(kLargeFontSize, QFont::Medium));
    button->setFixedHeight(kLargeHeight);
    return button;
}

} // namespace

QAbstractButton* cancel()
{
    auto* button = new TessraGlassButton(QString::fromStdString(L10n::string("action.cancel")), std::nullopt,
                                         QKeySequence(Qt::Key_Escape));
    button->setObjectName(QStringLiteral("cancelButton"));
    return large(button);
}

QAbstractButton* bordered(const QString& title, const QString& systemImage)
{
    return large(new TessraGlassActionButton(title, systemImage, std::nullopt, true));
}

QAbstractButton* prominent(const QString& title, const QString& systemImage)
{
    return large(new TessraGlassActionButton(title, systemImage, TessraColors::accent(), true));
}

} // namespace tessra::SheetButtons
