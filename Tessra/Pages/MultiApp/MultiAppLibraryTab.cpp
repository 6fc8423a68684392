#include "Tessra/Pages/MultiApp/MultiAppLibraryTab.h"

#include "Tessra/Pages/MultiApp/MultiAppView.h"
#include "Tessra/Pages/Tool/ToolPlaceholder.h"

#include <QVBoxLayout>

namespace tessra {

MultiAppLibraryTab::MultiAppLibraryTab(MultiAppView& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("multiApp.tab.library"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ToolPlaceholder(QStringLiteral("native"), this));
}

} // namespace tessra
