#include "Tessra/Pages/Manager/UninstallDialog.h"

#include "Tessra/Pages/Common/PageText.h"
#include "TessraCore/Foundation/L10n.h"

#include <QLayout>
#include <QPushButton>

#include <algorithm>

namespace tessra {

using PageText::localized;
namespace {

// The narrowest the dialog gets; it grows to fit its buttons' texts in every language.
constexpr int kMinimumWidth = 420;

} // namespace

UninstallDialog::UninstallDialog(const QString& name, QWidget* parent)
    : QDialog(parent)
    , m_buttons(DestructiveChoiceDialog::build(
          *this,
          {localized("manager.uninstall.title"), PageText::formatted("manager.uninstall.message", {L10n::isolated(name.toStdString())}),
           localized("manager.uninstall.keepData"), localized("manager.uninstall.purgeData"),
           localized("action.cancel")},
          {"uninstallTitle", "uninstallMessage", "keepDataButton", "purgeDataButton", "cancelButton"}))
{
    setObjectName(QStringLiteral("uninstallDialog"));
    setWindowModality(Qt::WindowModal);
    // Never narrower than its buttons in the user's language; the message wraps.
    setMinimumWidth(std::max(kMinimumWidth, layout()->minimumSize().width()));

    connect(m_buttons.keep, &QPushButton::clicked, this, [this] { done(keepData); });
    connect(m_buttons.destroy, &QPushButton::clicked, this, [this] { done(purgeData); });
}

} // namespace tessra
