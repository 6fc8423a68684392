#include "Tessra/Pages/MultiApp/MultiAppDeleteDialog.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/SheetKeys.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "Tessra/Pages/MultiApp/MultiAppView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kWidth = 460;

} // namespace

MultiAppDeleteDialog::MultiAppDeleteDialog(MultiAppView& page, MultiAppInstance instance, QWidget* parent)
    : QDialog(parent), m_keep(new QPushButton(MultiAppText::string("action.deleteKeepData"), this)),
      m_purge(new QPushButton(MultiAppText::string("action.deleteInstanceFiles"), this)),
      m_cancel(new QPushButton(MultiAppText::string("action.cancel"), this))
{
    setObjectName(QStringLiteral("multiApp.deleteDialog"));
    setWindowTitle(MultiAppText::string("alert.delete.title"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(10);
    auto* title = new TessraText(MultiAppText::string("alert.delete.title"), this);
    title->setTextFont(TessraFonts::system(15, QFont::DemiBold));
    column->addWidget(title);
    auto* message = new TessraText(MultiAppText::format("alert.delete.message", {instance.name}), this);
    message->setObjectName(QStringLiteral("multiApp.deleteMessage"));
    message->setTextFont(TessraFonts::system(13));
    message->setTone(TessraTextTone::secondary);
    column->addWidget(message);
    column->addSpacing(8);

    m_keep->setObjectName(QStringLiteral("multiApp.deleteKeepData"));
    m_purge->setObjectName(QStringLiteral("multiApp.deleteInstanceFiles"));
    m_cancel->setObjectName(QStringLiteral("multiApp.deleteCancel"));
    QPalette destructive = m_purge->palette();
    destructive.setColor(QPalette::ButtonText, TessraColors::red(TessraAppearance::shared().scheme()));
    m_purge->setPalette(destructive);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_keep);
    buttons->addWidget(m_purge);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);

    connect(m_keep, &QPushButton::clicked, this, [&page, instance] { page.removeInstance(instance, true); });
    connect(m_purge, &QPushButton::clicked, this, [&page, instance] { page.removeInstance(instance, false); });
    SheetKeys::makeCancelTheDefault(*this, *m_cancel);
}

} // namespace tessra
