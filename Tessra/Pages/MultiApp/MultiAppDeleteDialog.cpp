#include "Tessra/Pages/MultiApp/MultiAppDeleteDialog.h"

#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "Tessra/Pages/MultiApp/MultiAppView.h"

#include <QPushButton>

namespace tessra {
namespace {

constexpr int kWidth = 460;

} // namespace

MultiAppDeleteDialog::MultiAppDeleteDialog(MultiAppView& page, MultiAppInstance instance, QWidget* parent)
    : QDialog(parent)
    , m_buttons(DestructiveChoiceDialog::build(
          *this,
          {MultiAppText::string("alert.delete.title"), MultiAppText::format("alert.delete.message", {instance.name}),
           MultiAppText::string("action.deleteKeepData"), MultiAppText::string("action.deleteInstanceFiles"),
           MultiAppText::string("action.cancel")},
          {"multiApp.deleteTitle", "multiApp.deleteMessage", "multiApp.deleteKeepData", "multiApp.deleteInstanceFiles",
           "multiApp.deleteCancel"}))
{
    setObjectName(QStringLiteral("multiApp.deleteDialog"));
    setFixedWidth(kWidth);
    connect(m_buttons.keep, &QPushButton::clicked, this, [&page, instance] { page.removeInstance(instance, true); });
    connect(m_buttons.destroy, &QPushButton::clicked, this, [&page, instance] { page.removeInstance(instance, false); });
}

} // namespace tessra
