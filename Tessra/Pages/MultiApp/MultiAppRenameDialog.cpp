/*
 * Lets the user edit a name that the page holds. The field starts from the page's rename text,
 * each change goes straight back to the page, and the confirm click calls the page, so the dialog
 * hands over no result of its own. Cancel rejects the dialog, while the confirm click does not
 * close it here.
 */
#include "Tessra/Pages/MultiApp/MultiAppRenameDialog.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassTextField.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "Tessra/Pages/MultiApp/MultiAppView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kWidth = 400;

} // namespace

MultiAppRenameDialog::MultiAppRenameDialog(MultiAppView& page, QWidget* parent)
    : QDialog(parent), m_field(new TessraGlassTextField(MultiAppText::string("field.instanceName"), this)),
      m_confirm(new QPushButton(MultiAppText::string("action.confirm"), this)),
      m_cancel(new QPushButton(MultiAppText::string("action.cancel"), this))
{
    setObjectName(QStringLiteral("multiApp.renameDialog"));
    setWindowTitle(MultiAppText::string("alert.rename.title"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(10);
    auto* title = new TessraText(MultiAppText::string("alert.rename.title"), this);
    title->setTextFont(TessraFonts::system(15, QFont::DemiBold));
    column->addWidget(title);
    auto* message = new TessraText(MultiAppText::string("alert.rename.message"), this);
    message->setTextFont(TessraFonts::system(13));
    message->setTone(TessraTextTone::secondary);
    column->addWidget(message);
    m_field->setObjectName(QStringLiteral("multiApp.renameField"));
    // Set before textChanged is connected below, so filling the field does not call setRenameText.
    m_field->setText(page.renameText());
    column->addWidget(m_field);

    m_confirm->setObjectName(QStringLiteral("multiApp.renameConfirm"));
    m_cancel->setObjectName(QStringLiteral("multiApp.renameCancel"));
    // Return in the field presses OK; Escape rejects the dialog.
    m_confirm->setDefault(true);
    // Push buttons in a QDialog are auto-default, and one with focus takes over as the default;
    // turning this off keeps Cancel from doing so.
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    // The confirm click below carries no name, so the page's text has to be current by then.
    connect(m_field, &QLineEdit::textChanged, &page, &MultiAppView::setRenameText);
    connect(m_confirm, &QPushButton::clicked, &page, &MultiAppView::confirmRename);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace tessra
