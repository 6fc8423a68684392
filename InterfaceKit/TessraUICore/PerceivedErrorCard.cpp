/*
 * Lays out a warning symbol beside a column of heading, message and link, and keeps the orange
 * glass in step with the colour scheme. The texts are set at construction. A click on the link is
 * passed on as showLogsRequested, so opening the logs is left to whoever connects to that signal.
 */
#include "InterfaceKit/TessraUICore/PerceivedErrorCard.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraLinkButton.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "TessraCore/Foundation/L10n.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {
namespace {

// The lookup result is read as UTF-8, which is what fromStdString expects.
QString hostText(const char* key)
{
    return QString::fromStdString(L10n::string(key));
}

} // namespace

PerceivedErrorCard::PerceivedErrorCard(const QString& message, QWidget* parent)
    : TessraGlassPanel(12, TessraColors::orange(TessraAppearance::shared().scheme()), false, parent),
      m_heading(new TessraText(hostText(kHeadingKey), this)), m_message(new TessraText(message, this)),
      m_showLogs(new TessraLinkButton(hostText(kShowLogsKey), this))
{
    setObjectName(QStringLiteral("perceivedErrorCard"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    // The symbol is handed the colour function itself, not a colour, so it can be asked again for
    // either scheme.
    auto* symbol = new TessraSymbolView(QStringLiteral("exclamationmark.triangle.fill"), 18, &TessraColors::orange, this);
    symbol->setObjectName(QStringLiteral("errorSymbol"));
    // Top alignment keeps the symbol level with the heading when a long message makes the column
    // taller.
    row->addWidget(symbol, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    m_heading->setObjectName(QStringLiteral("errorHeading"));
    m_heading->setTextFont(TessraFonts::headline());
    column->addWidget(m_heading);
    m_message->setObjectName(QStringLiteral("errorMessage"));
    m_message->setTextFont(TessraFonts::callout());
    m_message->setTone(TessraTextTone::secondary);
    m_message->setSelectable(true);
    column->addWidget(m_message);
    m_showLogs->setObjectName(QStringLiteral("showLogsButton"));
    column->addWidget(m_showLogs, 0, Qt::AlignLeft);
    row->addLayout(column, 1);
    body()->addLayout(row);

    connect(m_showLogs, &QAbstractButton::clicked, this, &PerceivedErrorCard::showLogsRequested);
    // The panel was constructed with a fixed colour for the scheme of that moment, so it needs a
    // new one on each change. Having the card as receiver ends the connection when the card is
    // destroyed, while the shared appearance lives on.
    connect(&TessraAppearance::shared(), &TessraAppearance::schemeChanged, this, &PerceivedErrorCard::applyTint);
}

void PerceivedErrorCard::applyTint()
{
    setTint(TessraColors::orange(TessraAppearance::shared().scheme()));
}

} // namespace tessra
