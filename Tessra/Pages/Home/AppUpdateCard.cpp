/*
 * Lays out a symbol, three lines of text and a button once, in the constructor, and leaves the
 * detail and notes empty. setRelease then fills in everything that varies, and can be called again
 * for another release or another phase. The button's click is passed on as openRequested, so the
 * card itself opens nothing.
 */
#include "Tessra/Pages/Home/AppUpdateCard.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/Common/PageText.h"
#include "Tessra/Pages/Update/AppUpdateSheet.h"
#include "TessraCore/Foundation/L10n.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kSymbolSize = 26;

} // namespace

AppUpdateCard::AppUpdateCard(QWidget* parent)
    : TessraGlassPanel(14, TessraColors::orange(TessraAppearance::shared().scheme()), false, parent),
      m_detail(new TessraText({}, this)), m_notes(new TessraText({}, this)),
      m_open(new TessraGlassButton(PageText::localized("appUpdate.home.action"), TessraColors::accent(), std::nullopt, this))
{
    setObjectName(QStringLiteral("appUpdateCard"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    row->setAlignment(Qt::AlignTop);
    body()->addLayout(row);

    row->addWidget(new TessraSymbolView(QStringLiteral("arrow.triangle.2.circlepath.circle.fill"), kSymbolSize,
                                        &TessraColors::orange, this),
                   0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new TessraText(PageText::localized("appUpdate.home.title"), this);
    title->setObjectName(QStringLiteral("appUpdateTitle"));
    title->setTextFont(TessraFonts::headline());
    texts->addWidget(title);
    m_detail->setObjectName(QStringLiteral("appUpdateDetail"));
    m_detail->setTextFont(PageFonts::monospaced(11));
    m_detail->setTone(TessraTextTone::secondary);
    texts->addWidget(m_detail);
    m_notes->setObjectName(QStringLiteral("appUpdateNotes"));
    m_notes->setTextFont(TessraFonts::system(12));
    m_notes->setTone(TessraTextTone::secondary);
    m_notes->setMaximumLines(2);
    m_notes->setContentsMargins(0, 2, 0, 0);
    texts->addWidget(m_notes);
    // The stretch hands the spare width to the texts, which keeps the button at the far end of the
    // row.
    row->addLayout(texts, 1);
    row->addSpacing(8);

    m_open->setObjectName(QStringLiteral("appUpdateOpenButton"));
    m_open->setFont(TessraFonts::system(11, QFont::DemiBold));
    // Signal to signal: the owner connects to the card and need not know its button.
    connect(m_open, &TessraGlassButton::clicked, this, &AppUpdateCard::openRequested);
    row->addWidget(m_open, 0, Qt::AlignTop);
}

void AppUpdateCard::setRelease(const AppReleaseInfo& release, const AppUpdatePhase& phase)
{
    // The build goes in as text made by std::to_string, so its digits carry no grouping
    // separators.
    m_detail->setText(PageText::formatted("appUpdate.home.detail", {L10n::isolated(release.version), std::to_string(release.build)}));
    // Release notes come from the release service: shown as they are.
    const bool hasNotes = release.notes && !release.notes->empty();
    // Absent and empty notes are treated alike. The label is emptied as well as hidden, so notes
    // of an earlier release do not linger, and a hidden label takes no room in the column.
    m_notes->setText(hasNotes ? PageText::utf8(*release.notes) : QString());
    m_notes->setVisible(hasNotes);
    // The button's state is set here and not followed by the card, so a change of phase needs
    // another call; HomePage makes one on appUpdatePhaseChanged.
    m_open->setEnabled(!AppUpdateSheet::isBusy(phase));
}

} // namespace tessra
