/*
 * Lays out a title, a message and three buttons in a column of fixed width, and turns a click on
 * either destructive button into a result code through done. The cancel button gets no connection
 * of its own here; it is handed to SheetKeys together with the dialog once the rest is in place.
 */
#include "Tessra/Pages/AppManager/AppManagerTrashDialog.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/AppManager/AppManagerText.h"
#include "Tessra/Pages/Common/DestructiveChoiceDialog.h"
#include "Tessra/Pages/Common/SheetKeys.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kWidth = 440;

} // namespace

AppManagerTrashDialog::AppManagerTrashDialog(QWidget* parent)
    : QDialog(parent)
    , m_cancel(new QPushButton(AppManagerText::string("action.cancel"), this))
    , m_trashOnly(new QPushButton(AppManagerText::string("action.trashOnly"), this))
    , m_trashAndClean(new QPushButton(AppManagerText::string("action.trashAndClean"), this))
{
    setObjectName(QStringLiteral("appManagerTrashDialog"));
    setWindowTitle(AppManagerText::string("confirm.trash.title"));
    // Blocks the window the dialog belongs to, not the whole application.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(kWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(10);
    auto* title = new TessraText(AppManagerText::string("confirm.trash.title"), this);
    title->setObjectName(QStringLiteral("trashTitle"));
    title->setTextFont(TessraFonts::system(15, QFont::DemiBold));
    column->addWidget(title);
    auto* message = new TessraText(AppManagerText::string("confirm.trash.message"), this);
    message->setObjectName(QStringLiteral("trashMessage"));
    message->setTextFont(TessraFonts::system(13));
    message->setTone(TessraTextTone::secondary);
    column->addWidget(message);
    column->addSpacing(8);

    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_trashOnly->setObjectName(QStringLiteral("trashOnlyButton"));
    m_trashAndClean->setObjectName(QStringLiteral("trashAndCleanButton"));
    DestructiveChoiceDialog::paintDestructive(*m_trashOnly);
    DestructiveChoiceDialog::paintDestructive(*m_trashAndClean);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The stretch takes the spare width and pushes the buttons to the trailing edge.
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_trashOnly);
    buttons->addWidget(m_trashAndClean);
    column->addLayout(buttons);

    // trashOnly is 1, the same value as QDialog::Accepted, while trashAndClean is 2 and so emits
    // neither accepted nor rejected. A caller has to compare the result, or the code carried by
    // finished, with Choice; a test for Accepted alone would miss the second button.
    connect(m_trashOnly, &QPushButton::clicked, this, [this] { done(trashOnly); });
    connect(m_trashAndClean, &QPushButton::clicked, this, [this] { done(trashAndClean); });
    SheetKeys::makeCancelTheDefault(*this, *m_cancel);
}

} // namespace tessra
