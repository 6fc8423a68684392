/*
 * Builds the bare frames that sheets fill: a content widget inside a dialog that follows its size,
 * and a header row.
 */
#include "Tessra/Pages/Common/SheetLayout.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra::SheetLayout {

Column fixedWidthColumn(QDialog& sheet, int width, int margin, int spacing)
{
    auto* outer = new QVBoxLayout(&sheet);
    outer->setContentsMargins(0, 0, 0, 0);
    // SetFixedSize holds the dialog at its layout's size hint, so it follows the content's height
    // and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* content = new QWidget(&sheet);
    content->setFixedWidth(width);
    outer->addWidget(content);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(margin, margin, margin, margin);
    stack->setSpacing(spacing);
    return {content, stack};
}

QWidget* header(QWidget* icon, QWidget* title, QWidget* subtitle)
{
    // Made without a parent, so it belongs to the caller until it joins a layout.
    auto* header = new QWidget;
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    return header;
}

} // namespace tessra::SheetLayout
