/*
 * Keeps a page's title and controls in one row that a stretch divides. Leading controls are
 * inserted before the stretch by a running count and trailing ones are appended after it, so calls
 * for the two kinds can be mixed while each kind keeps its own order.
 */
#include "Tessra/Pages/Common/PageToolbar.h"

#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {

PageToolbar::PageToolbar(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(new TessraText(title, this)), m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("pageToolbar"));
    setMinimumHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_row->setContentsMargins(kHorizontalInset, 12, kHorizontalInset, 8);
    m_row->setSpacing(10);

    m_title->setObjectName(QStringLiteral("pageToolbarTitle"));
    m_title->setTextFont(TessraFonts::system(20, QFont::Bold));
    m_title->setMaximumLines(1);
    m_row->addWidget(m_title, 0, Qt::AlignVCenter);
    m_row->addStretch(1);
}

void PageToolbar::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString PageToolbar::title() const
{
    return m_title->fullText();
}

void PageToolbar::addLeading(QWidget* control)
{
    // After the title and the earlier leading controls, before the stretch.
    m_row->insertWidget(1 + m_leadingCount, control, 0, Qt::AlignVCenter);
    // Index 0 is the title, so with two leading controls in place the next one goes in at index 3,
    // just before the stretch.
    ++m_leadingCount;
}

void PageToolbar::addTrailing(QWidget* control)
{
    m_row->addWidget(control, 0, Qt::AlignVCenter);
}

PageToolbar* PageToolbar::givenOrAdded(PageToolbar* given, QVBoxLayout& column)
{
    // A given toolbar is not added to the column; it stays where its owner has put it.
    if (given != nullptr)
        return given;
    // The column must already be set on a widget, or the new toolbar starts without a parent.
    auto* toolbar = new PageToolbar(QString(), column.parentWidget());
    column.addWidget(toolbar);
    return toolbar;
}

} // namespace tessra
