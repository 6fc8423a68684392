#include "Tessra/Pages/Manager/UninstallDialog.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/PageText.h"
#include "Tessra/Pages/Common/SheetKeys.h"
#include "TessraCore/Foundation/L10n.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tessra {

using PageText::localized;
namespace {

// The narrowest the dialog gets; it grows to fit its buttons' texts in every language.
constexpr int kMinimumWidth = 420;

} // namespace

UninstallDialog::UninstallDialog(const QString& name, QWidget* parent)
    : QDialog(parent), m_keep(new QPushButton(localized("manager.uninstall.keepData"), this)),
      m_purge(new QPushButton(localized("manager.uninstall.purgeData"), this)),
      m_cancel(new QPushButton(localized("action.cancel"), this))
{
    setObjectName(QStringLiteral("uninstallDialog"));
    setWindowTitle(localized("manager.uninstall.title"));
    setWindowModality(Qt::WindowModal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(10);
    auto* title = new TessraText(localized("manager.uninstall.title"), this);
    title->setObjectName(QStringLiteral("uninstallTitle"));
    title->setTextFont(TessraFonts::system(15, QFont::DemiBold));
    column->addWidget(title);
    auto* message = new TessraText(PageText::formatted("manager.uninstall.message", {L10n::isolated(name.toStdString())}), this);
    message->setObjectName(QStringLiteral("uninstallMessage"));
    message->setTextFont(TessraFonts::system(13));
    message->setTone(TessraTextTone::secondary);
    column->addWidget(message);
    column->addSpacing(8);

    m_keep->setObjectName(QStringLiteral("keepDataButton"));
    m_purge->setObjectName(QStringLiteral("purgeDataButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // The destructive choice is drawn in red.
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
    // Never narrower than its buttons in the user's language; the message wraps.
    setMinimumWidth(std::max(kMinimumWidth, column->minimumSize().width()));

    connect(m_keep, &QPushButton::clicked, this, [this] { done(keepData); });
    connect(m_purge, &QPushButton::clicked, this, [this] { done(purgeData); });
    SheetKeys::makeCancelTheDefault(*this, *m_cancel);
}

} // namespace tessra
