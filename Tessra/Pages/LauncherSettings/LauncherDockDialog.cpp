/*
 * Builds the question shown before a Dock change, worded for the action it is given. One lookup
 * yields the text keys for the title, message and confirm button. The dialog itself changes
 * nothing in the Dock: it only reports the answer through QDialog's signals, and the caller acts
 * on it.
 */
#include "Tessra/Pages/LauncherSettings/LauncherDockDialog.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/SheetKeys.h"
#include "Tessra/Pages/LauncherSettings/LauncherSettingsText.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kWidth = 440;

// Holds bare pointers, so it may only be filled with text that outlives it, such as the literals
// in keysOf().
struct DialogKeys {
    const char* title;
    const char* message;
    const char* confirm;
};

DialogKeys keysOf(LauncherDockDialog::Action action)
{
    if (action == LauncherDockDialog::Action::restore)
        return {"dialog.restore.title", "dialog.restore.message", "action.restore"};
    return {"dialog.replace.title", "dialog.replace.message", "action.replace"};
}

} // namespace

// The buttons are const members and so are made here, ahead of the layout that places them later.
LauncherDockDialog::LauncherDockDialog(Action action, QWidget* parent)
    : QDialog(parent)
    , m_action(action)
    , m_confirm(new QPushButton(LauncherSettingsText::string(keysOf(action).confirm), this))
    , m_cancel(new QPushButton(LauncherSettingsText::string("action.cancel"), this))
{
    const DialogKeys keys = keysOf(action);
    setObjectName(QStringLiteral("launcherDockDialog"));
    setWindowTitle(LauncherSettingsText::string(keys.title));
    // Blocks the parent's window while the question is open, but not the program's other windows.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(kWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(10);
    auto* title = new TessraText(LauncherSettingsText::string(keys.title), this);
    title->setObjectName(QStringLiteral("dockDialogTitle"));
    title->setTextFont(TessraFonts::system(15, QFont::DemiBold));
    column->addWidget(title);
    auto* message = new TessraText(LauncherSettingsText::string(keys.message), this);
    message->setObjectName(QStringLiteral("dockDialogMessage"));
    message->setTextFont(TessraFonts::system(13));
    message->setTone(TessraTextTone::secondary);
    column->addWidget(message);
    column->addSpacing(8);

    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);

    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    // Push buttons in a QDialog are auto-default, so without another default Return could press
    // the confirm button, which comes first.
    SheetKeys::makeCancelTheDefault(*this, *m_cancel);
}

} // namespace tessra
