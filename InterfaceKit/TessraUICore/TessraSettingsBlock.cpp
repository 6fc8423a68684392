/*
 * Stacks the added widgets in one column, 6 apart with 12 above and below; the layout makes the
 * block their parent.
 */
#include "InterfaceKit/TessraUICore/TessraSettingsBlock.h"

#include <QVBoxLayout>

namespace tessra {

TessraSettingsBlock::TessraSettingsBlock(QWidget* parent) : QWidget(parent), m_body(new QVBoxLayout(this))
{
    m_body->setContentsMargins(0, 12, 0, 12);
    m_body->setSpacing(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TessraSettingsBlock::add(QWidget* content)
{
    m_body->addWidget(content);
}

} // namespace tessra
