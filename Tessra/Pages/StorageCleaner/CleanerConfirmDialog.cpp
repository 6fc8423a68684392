#include "Tessra/Pages/StorageCleaner/CleanerConfirmDialog.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/DestructiveChoiceDialog.h"
#include "Tessra/Pages/Common/SheetKeys.h"
#include "Tessra/Pages/StorageCleaner/StorageCleanerText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kWidth = 440;

} // namespace

CleanerConfirmDialog::CleanerConfirmDialog(const QString& title, const QString& message, const QString& confirmTitle,
                                           const QString& placeholder, QWidget* parent)
    : QDialog(parent)
    , m_cancel(new QPushButton(StorageCleanerText::string("action.cancel"), this))
    , m_confirm(new QPushButton(confirmTitle, this))
{
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(kWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(10);
    auto* heading = new TessraText(title, this);
    heading->setObjectName(QStringLiteral("confirmTitle"));
    heading->setTextFont(TessraFonts::system(15, QFont::DemiBold));
    column->addWidget(heading);
    auto* body = new TessraText(message, this);
    body->setObjectName(QStringLiteral("confirmMessage"));
    body->setTextFont(TessraFonts::system(13));
    body->setTone(TessraTextTone::secondary);
    column->addWidget(body);
    if (!placeholder.isEmpty()) {
        m_field = new QLineEdit(this);
        m_field->setObjectName(QStringLiteral("confirmField"));
        m_field->setPlaceholderText(placeholder);
        column->addWidget(m_field);
    }
    column->addSpacing(8);

    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    DestructiveChoiceDialog::paintDestructive(*m_confirm);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(this, &QDialog::rejected, this, [this] {
        if (m_field != nullptr)
            m_field->clear();
    });
    SheetKeys::makeCancelTheDefault(*this, *m_cancel);
}

void CleanerConfirmDialog::open()
{
    if (m_field != nullptr) {
        m_field->clear();
        m_field->setFocus();
    }
    QDialog::open();
}

QString CleanerConfirmDialog::takeTypedText()
{
    if (m_field == nullptr)
        return {};
    QString typed = m_field->text();
    m_field->clear();
    return typed;
}

} // namespace tessra
