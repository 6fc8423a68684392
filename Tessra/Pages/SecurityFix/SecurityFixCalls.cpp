#include "Tessra/Pages/SecurityFix/SecurityFixCalls.h"

#include "Tessra/Pages/SecurityFix/SecurityFixText.h"
#include "TessraBuiltins/SecurityFix/SecurityFixService.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace tessra {
namespace {

/// Qt's own chooser rather than the desktop's, so that it follows the window's language
/// and can show a bundle, which is a folder here, as something to choose.
void chooseWithQtDialog(QWidget* parent, SecurityFixCalls::ChosenPath chosen)
{
    const QString applications = QStringLiteral("/Applications");
    const QString start = QFileInfo(applications).isDir() ? applications : QDir::homePath();
    auto* dialog = new QFileDialog(parent, SecurityFixText::string("panel.title"), start);
    dialog->setObjectName(QStringLiteral("securityFix.chooser"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setFileMode(QFileDialog::Directory);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen = std::move(chosen)](const QString& file) {
        if (!file.isEmpty())
            chosen(std::filesystem::path(file.toStdString()));
    });
    dialog->open();
}

} // namespace

SecurityFixCalls SecurityFixCalls::standard()
{
    return {
        .isAnySourceEnabled = [] { return SecurityFixService::isAnySourceEnabled(); },
        .setAnySourceEnabled = [](bool enabled) { SecurityFixService::setAnySourceEnabled(enabled); },
        .needsSystemConfirmation = [](const std::string& message) {
            return SecurityFixService::needsSystemConfirmation(message);
        },
        .openSecuritySettings = [] { SecurityFixService::openSecuritySettings(); },
        .removeQuarantine = [](const std::string& path) { SecurityFixService::removeQuarantine(path); },
        .chooseApplication = chooseWithQtDialog,
    };
}

} // namespace tessra
