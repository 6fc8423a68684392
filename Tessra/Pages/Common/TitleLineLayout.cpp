#include "Tessra/Pages/Common/TitleLineLayout.h"

#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include <algorithm>
#include <vector>

namespace tessra {

TitleLineLayout::TitleLineLayout(TessraText* name, QWidget* parent) : QHBoxLayout(parent), m_name(name)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(kSpacing);
    addStrut(StatusPill::standardHeight());
    // Preferred, not ignored: the name asks for its own width but can give it all up,
    // while the pills (fixed) never give up any.
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    name->setMaximumLines(1);
    addWidget(name, 0, Qt::AlignVCenter);
    // Takes the room the name and the pills leave, and only that.
    addStretch(1);
}

void TitleLineLayout::addPill(StatusPill* pill)
{
    insertWidget(count() - 1, pill, 0, Qt::AlignVCenter);
}

void TitleLineLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // The name first, then the shown pills, in their order; spacers get what is left.
    std::vector<QLayoutItem*> items;
    std::vector<QLayoutItem*> spacers;
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        if (item->widget() == m_name)
            items.insert(items.begin(), item);
        else if (item->widget() == nullptr)
            spacers.push_back(item);
        else if (!item->isEmpty())
            items.push_back(item);
    }
    if (items.empty() || items.front()->widget() != m_name)
        return;
    std::vector<int> widths;
    int pillsWidth = 0;
    for (QLayoutItem* item : items) {
        widths.push_back(item->sizeHint().width());
        if (widths.size() > 1)
            pillsWidth += widths.back();
    }
    const int available = rect.width() - spacing() * static_cast<int>(items.size() - 1);
    int& name = widths.front();
    name = std::clamp(available - pillsWidth, std::min(name, kNameMinimumWidth), name);
    int excess = name + pillsWidth - available;
    for (std::size_t i = items.size() - 1; i > 0 && excess > 0; --i) {
        const int floor = items[i]->widget()->minimumSizeHint().width();
        const int given = std::min(excess, std::max(0, widths[i] - floor));
        widths[i] -= given;
        excess -= given;
    }
    if (excess > 0)
        name = std::max(0, name - excess);

    int x = rect.x();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int height = std::min(rect.height(), items[i]->sizeHint().height());
        items[i]->setGeometry(QRect(x, rect.y() + (rect.height() - height) / 2, widths[i], height));
        x += widths[i] + spacing();
    }
    for (QLayoutItem* spacer : spacers)
        spacer->setGeometry(QRect(x, rect.y(), std::max(0, rect.right() + 1 - x), rect.height()));
}

} // namespace tessra
