#include "Tessra/Pages/MultiApp/MultiAppUpdatesTab.h"

#include "Tessra/Pages/MultiApp/MultiAppView.h"
#include "Tessra/Pages/Tool/ToolPlaceholder.h"

#include <QVBoxLayout>

namespace tessra {

MultiAppUpdatesTab::MultiAppUpdatesTab(MultiAppView& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("multiApp.tab.updates"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ToolPlaceholder(QStringLiteral("native"), this));
}

} // namespace tessra
