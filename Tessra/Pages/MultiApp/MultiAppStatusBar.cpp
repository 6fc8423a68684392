/*
 * Shows counts, a running operation and the last scan on one strip, all drawn from a single
 * Content value. setContent compares the new value with the kept one, rebuilds the pills if a
 * count changed, and then updates the busy part and the scan note in place. The constructor sets
 * the strip up for a default Content, with zero counts and both optional parts hidden.
 */
#include "Tessra/Pages/MultiApp/MultiAppStatusBar.h"

#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraStatusBar.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kSpacing = 10;
constexpr int kBusySpacing = 6;
constexpr int kMinimumGap = 12;
constexpr int kSpinnerSide = 12;
/// The caption-2 style of the trailing notes.
constexpr int kNoteSize = 10;

TessraText* makeNote(const QString& text, const char* name, QWidget* parent)
{
    auto* note = new TessraText(text, parent);
    note->setObjectName(QString::fromLatin1(name));
    note->setTextFont(TessraFonts::system(kNoteSize));
    note->setTone(TessraTextTone::tertiary);
    note->setMaximumLines(1);
    return note;
}

} // namespace

// Members are initialised in the order of their declaration, which matters here: m_busy has to
// exist before it becomes the parent of m_busyMessage.
MultiAppStatusBar::MultiAppStatusBar(QWidget* parent)
    : QWidget(parent), m_pills(new QHBoxLayout), m_busy(new QWidget(this)), m_busyMessage(new TessraText({}, m_busy)),
      m_lastScan(makeNote({}, "multiApp.status.lastScan", this))
{
    setObjectName(QStringLiteral("multiApp.statusBar"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new TessraStatusBar(this);
    outer->addWidget(bar);
    QHBoxLayout* body = bar->body();
    body->setSpacing(kSpacing);
    body->setAlignment(Qt::AlignVCenter);

    m_pills->setContentsMargins(0, 0, 0, 0);
    m_pills->setSpacing(kSpacing);
    body->addLayout(m_pills);

    m_busy->setObjectName(QStringLiteral("multiApp.status.busy"));
    auto* busy = new QHBoxLayout(m_busy);
    busy->setContentsMargins(0, 0, 0, 0);
    busy->setSpacing(kBusySpacing);
    busy->addWidget(new TessraProgressSpinner(kSpinnerSide, m_busy));
    m_busyMessage->setObjectName(QStringLiteral("multiApp.status.busyMessage"));
    m_busyMessage->setTextFont(TessraFonts::caption());
    m_busyMessage->setTone(TessraTextTone::secondary);
    m_busyMessage->setMaximumLines(1);
    busy->addWidget(m_busyMessage);
    // Matches a default Content, which has no message. A first setContent with that value returns
    // early and would not hide it.
    m_busy->hide();
    body->addWidget(m_busy);

    body->addStretch(1);
    // The stretch can shrink to nothing, and this keeps at least 12 pixels between the busy part
    // and the notes even then.
    body->addSpacing(kMinimumGap);
    body->addWidget(m_lastScan);
    m_lastScan->hide();
    body->addWidget(makeNote(MultiAppText::string("status.sharedRegistry"), "multiApp.status.sharedRegistry", this));

    rebuildPills();
    TessraAppearance::repaintOnChange(this);
}

void MultiAppStatusBar::setContent(const Content& content)
{
    if (content == m_content)
        return;
    // Worked out before m_content is overwritten, since the old counts are gone after that. A
    // change of the busy message or the date alone leaves the pills standing.
    const bool countsChanged = content.applications != m_content.applications ||
                               content.instances != m_content.instances || content.updates != m_content.updates;
    m_content = content;
    if (countsChanged)
        rebuildPills();
    m_busyMessage->setText(m_content.busyMessage.value_or(QString()));
    // Hiding the whole m_busy widget takes the spinner away with the message.
    m_busy->setVisible(m_content.busyMessage.has_value());
    m_lastScan->setText(m_content.lastScan ? MultiAppText::format("status.lastScan",
                                                                  {MultiAppText::date(*m_content.lastScan).toStdString()})
                                           : QString());
    m_lastScan->setVisible(m_content.lastScan.has_value());
}

// Reads the counts from m_content, so setContent has to store the new value first. The pills are
// made anew and stand in the order of the add calls.
void MultiAppStatusBar::rebuildPills()
{
    while (QLayoutItem* item = m_pills->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    const auto add = [&](const char* key, int count, const QColor& color, const char* name) {
        auto* pill = new StatusPill(MultiAppText::format(key, {count}), color, this);
        pill->setObjectName(QString::fromLatin1(name));
        m_pills->addWidget(pill);
    };
    add("status.applications", m_content.applications, TessraColors::accent(), "multiApp.status.applications");
    add("status.instances", m_content.instances, TessraColors::blue(scheme), "multiApp.status.instances");
    // Orange marks waiting updates: 3 gives an orange pill, 0 one in the secondary text colour.
    add("status.updates", m_content.updates,
        m_content.updates > 0 ? TessraColors::orange(scheme) : TessraColors::secondaryText(scheme),
        "multiApp.status.updates");
}

} // namespace tessra
