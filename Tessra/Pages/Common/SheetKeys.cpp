/*
 * Decides which button of a sheet reacts to Return, among the buttons that exist when it is
 * called.
 */
#include "Tessra/Pages/Common/SheetKeys.h"

#include <QDialog>
#include <QPushButton>

namespace tessra::SheetKeys {

void makeNoButtonTheDefault(QDialog& sheet)
{
    for (QPushButton* button : sheet.findChildren<QPushButton*>()) {
        // Buttons in a dialog are auto-default, so clearing only the default would still let a
        // focused one take Return.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void makeCancelTheDefault(QDialog& sheet, QPushButton& cancel)
{
    makeNoButtonTheDefault(sheet);
    cancel.setDefault(true);
    // The unique connection keeps a repeated call from connecting reject twice.
    QObject::connect(&cancel, &QPushButton::clicked, &sheet, &QDialog::reject, Qt::UniqueConnection);
}

} // namespace tessra::SheetKeys
