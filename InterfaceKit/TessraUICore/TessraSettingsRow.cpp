/*
 * Lays out title, content and free space from left to right; rows given the same label width line
 * up their content.
 */
#include "InterfaceKit/TessraUICore/TessraSettingsRow.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include <QHBoxLayout>

namespace tessra {

TessraSettingsRow::TessraSettingsRow(const QString& title, int labelWidth, QWidget* content, QWidget* parent)
    : QWidget(parent), m_title(new TessraText(title, this)), m_content(content)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_title->setObjectName(QStringLiteral("settingsRowTitle"));
    m_title->setTextFont(TessraFonts::system(13, QFont::Medium));
    m_title->setFixedWidth(labelWidth);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    // The row becomes the parent and so the owner of `content`, which must not be null.
    content->setParent(this);
    row->addWidget(content, 0, Qt::AlignVCenter);
    // This spacer takes up the spare width, which would otherwise be spread around the title and
    // content.
    row->addSpacerItem(new QSpacerItem(16, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

} // namespace tessra
