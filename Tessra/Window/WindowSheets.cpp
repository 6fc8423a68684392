#include "Tessra/Window/WindowSheets.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/SheetKeys.h"
#include "TessraCore/Foundation/L10n.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessra {

namespace {

QString text(std::string_view key)
{
    return QString::fromStdString(L10n::string(key));
}

} // namespace

QDialog* WindowSheets::placeholder(const QString& title, const QString& objectName, QWidget* window)
{
    auto* sheet = new QDialog(window);
    sheet->setObjectName(objectName);
    sheet->setMinimumWidth(420);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(10);

    auto* heading = new TessraText(title, sheet);
    heading->setObjectName(QStringLiteral("sheetTitle"));
    heading->setTextFont(TessraFonts::system(15, QFont::DemiBold));
    column->addWidget(heading);
    auto* message = new TessraText(text("window.placeholder.description"), sheet);
    message->setTone(TessraTextTone::secondary);
    column->addWidget(message);

    // The row starts without a parent and is owned by the dialog's layout once added to the
    // column. The stretch takes the spare width, which keeps the button at the end of the row.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* cancel = new QPushButton(text("window.placeholder.cancel"), sheet);
    cancel->setObjectName(QStringLiteral("sheetCancel"));
    row->addWidget(cancel);
    column->addLayout(row);
    SheetKeys::makeCancelTheDefault(*sheet, *cancel);
    return sheet;
}

WindowSheets WindowSheets::placeholders()
{
    WindowSheets sheets;
    sheets.install = [](TessraAppModel&, const std::string& pluginID, QWidget* window) {
        // An install request brings nothing but the id, so the id serves as the title; the
        // permission and logs sheets have a name to show.
        return placeholder(QString::fromStdString(pluginID), QStringLiteral("installSheet"), window);
    };
    sheets.permission = [](TessraAppModel&, const TessraAppModel::PermissionRequest& request, QWidget* window) {
        return placeholder(QString::fromStdString(request.name), QStringLiteral("permissionSheet"), window);
    };
    sheets.logs = [](TessraAppModel&, const PluginInstallation& installation, QWidget* window) {
        return placeholder(QString::fromStdString(installation.name()), QStringLiteral("logsSheet"), window);
    };
    sheets.appUpdate = [](TessraAppModel&, QWidget* window) {
        // This title is the program's own text and is looked up by key, unlike the three above,
        // which show plug-in data unchanged.
        return placeholder(text("appUpdate.availableShort"), QStringLiteral("appUpdateSheet"), window);
    };
    return sheets;
}

} // namespace tessra
