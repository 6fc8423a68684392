/*
 * Fills a dialog that the caller provides with the texts first, then the buttons, then the key
 * handling. The buttons are children of the dialog, so the returned pointers last no longer than
 * it does. Only cancel is connected here, to the dialog's reject; keep and destroy do nothing
 * until the caller connects them.
 */
#include "Tessra/Pages/Common/DestructiveChoiceDialog.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/SheetKeys.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessra::DestructiveChoiceDialog {
namespace {

QPushButton* button(const QString& text, const char* name, QDialog& dialog)
{
    auto* made = new QPushButton(text, &dialog);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

} // namespace

void paintDestructive(QPushButton& button)
{
    // Starts from the button's own palette so that only the text colour changes. The red is that
    // of the scheme at the time of the call; a later change of scheme does not update it.
    QPalette destructive = button.palette();
    destructive.setColor(QPalette::ButtonText, TessraColors::red(TessraAppearance::shared().scheme()));
    button.setPalette(destructive);
}

Buttons build(QDialog& dialog, const Texts& texts, const Names& names)
{
    dialog.setWindowTitle(texts.title);
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(10);
    auto* title = new TessraText(texts.title, &dialog);
    title->setObjectName(QString::fromLatin1(names.title));
    title->setTextFont(TessraFonts::system(15, QFont::DemiBold));
    column->addWidget(title);
    auto* message = new TessraText(texts.message, &dialog);
    message->setObjectName(QString::fromLatin1(names.message));
    message->setTextFont(TessraFonts::system(13));
    message->setTone(TessraTextTone::secondary);
    column->addWidget(message);
    column->addSpacing(8);

    // The order must match the struct's members: all three are the same pointer type, so a swap
    // would still compile.
    const Buttons buttons{button(texts.keep, names.keep, dialog), button(texts.destroy, names.destroy, dialog),
                          button(texts.cancel, names.cancel, dialog)};
    paintDestructive(*buttons.destroy);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(buttons.keep);
    row->addWidget(buttons.destroy);
    row->addWidget(buttons.cancel);
    column->addLayout(row);
    // Comes after the buttons are made because it looks them up among the dialog's children; one
    // added later would keep its auto-default and could react to Return.
    SheetKeys::makeCancelTheDefault(dialog, *buttons.cancel);
    return buttons;
}

} // namespace tessra::DestructiveChoiceDialog
