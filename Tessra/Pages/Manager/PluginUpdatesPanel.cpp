/*
 * Puts a title and a column of update rows on a glass panel, and passes a row's button press on
 * together with the plug-in's id. setContent() compares the contents it gets with those last
 * shown: equal ones leave the row widgets in place, any difference replaces them all. m_rows and
 * m_contents match index for index.
 */
#include "Tessra/Pages/Manager/PluginUpdatesPanel.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {

PluginUpdatesPanel::PluginUpdatesPanel(int padding, QWidget* parent)
    : TessraGlassPanel(14, TessraColors::orange(TessraAppearance::shared().scheme()), false, parent),
      m_title(new TessraText({}, this)), m_list(new QVBoxLayout)
{
    setObjectName(QStringLiteral("updatesSection"));
    body()->setContentsMargins(padding, padding, padding, padding);
    body()->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new TessraSymbolView(QStringLiteral("arrow.down.circle.fill"), 16, &TessraColors::orange, this));
    m_title->setObjectName(QStringLiteral("updatesTitle"));
    m_title->setTextFont(TessraFonts::headline());
    m_title->setMaximumLines(1);
    header->addWidget(m_title, 1);
    body()->addLayout(header);

    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(6);
    body()->addLayout(m_list);
}

void PluginUpdatesPanel::setContent(const QString& title, const std::vector<PluginUpdateRow::Content>& rows)
{
    // Set before the early return, so the title can change while the rows stay.
    m_title->setText(title);
    // The pages hand the rows over again on every change of the model, icons included.
    if (rows == m_contents && m_rows.size() == rows.size())
        return;
    m_contents = rows;
    // Deleting a row also takes its item out of m_list, so the layout needs no clearing.
    for (PluginUpdateRow* row : m_rows)
        delete row;
    m_rows.clear();
    for (const PluginUpdateRow::Content& content : rows) {
        auto* row = new PluginUpdateRow(content, this);
        // The id is captured by value because `content` belongs to the caller's vector, which need
        // not live until the press.
        connect(row, &PluginUpdateRow::updateRequested, this,
                [this, id = QString::fromStdString(content.update.id)] { emit updateRequested(id); });
        m_list->addWidget(row);
        m_rows.push_back(row);
    }
}

} // namespace tessra
