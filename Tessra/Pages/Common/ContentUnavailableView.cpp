/*
 * Builds a centred column of symbol, title, description and action row once, in the constructor;
 * the setters then change those same widgets in place. Stretches above, below and beside the
 * column keep it in the middle of the page. The description and the action row take up no room
 * while hidden: the first follows whether its text is empty, the second appears with the first
 * action.
 */
#include "Tessra/Pages/Common/ContentUnavailableView.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {

ContentUnavailableView::ContentUnavailableView(const QString& title, const QString& systemImage,
                                               const QString& description, QWidget* parent)
    : QWidget(parent),
      // Every child has its parent from the start: a parentless one made visible would
      // be mapped as a window of its own.
      m_symbol(new TessraSymbolView(systemImage, kSymbolSize, &TessraColors::secondaryText, this)),
      m_title(new TessraText(title, this)),
      m_description(new TessraText(description, this)),
      m_actions(new QWidget(this)),
      m_actionRow(new QHBoxLayout(m_actions))
{
    setObjectName(QStringLiteral("contentUnavailable"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // The texts wrap within a column of limited width, centred in the page.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);
    auto* content = new QWidget(this);
    content->setMaximumWidth(kMaximumTextWidth);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    // With 100 of 102 parts the content takes nearly the whole width of a narrow page. Once it
    // reaches its maximum of 420 the outer stretches share the rest: of 1000 available, about 290
    // stay free on each side.
    centred->addWidget(content, 100);
    centred->addStretch(1);
    outer->addLayout(centred);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_symbol->setObjectName(QStringLiteral("contentUnavailableSymbol"));
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);
    column->addSpacing(4);

    m_title->setObjectName(QStringLiteral("contentUnavailableTitle"));
    m_title->setTextFont(TessraFonts::system(17, QFont::DemiBold));
    m_title->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_title);

    m_description->setObjectName(QStringLiteral("contentUnavailableDescription"));
    m_description->setTextFont(TessraFonts::system(TessraFonts::kBody));
    m_description->setTone(TessraTextTone::secondary);
    m_description->setAlignment(Qt::AlignHCenter);
    // Hiding an empty description also drops the column spacing around it, which an empty but
    // visible label would keep.
    m_description->setVisible(!description.isEmpty());
    column->addWidget(m_description);

    m_actions->setObjectName(QStringLiteral("contentUnavailableActions"));
    m_actionRow->setContentsMargins(0, 8, 0, 0);
    m_actionRow->setSpacing(10);
    // Stays hidden until there is an action, so that the row's top margin adds no height below the
    // text.
    m_actions->hide();
    column->addWidget(m_actions, 0, Qt::AlignHCenter);
}

void ContentUnavailableView::setTitle(const QString& title)
{
    m_title->setText(title);
}

void ContentUnavailableView::setDescription(const QString& description)
{
    m_description->setText(description);
    m_description->setVisible(!description.isEmpty());
}

void ContentUnavailableView::setSystemImage(const QString& systemImage)
{
    m_symbol->setSystemName(systemImage);
}

void ContentUnavailableView::addAction(QWidget* action)
{
    // The layout sits on the action widget, so adding the control makes it a child of that widget,
    // which then owns it.
    m_actionRow->addWidget(action);
    m_actions->show();
}

QString ContentUnavailableView::title() const
{
    return m_title->fullText();
}

QString ContentUnavailableView::description() const
{
    return m_description->fullText();
}

} // namespace tessra
