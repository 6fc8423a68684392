/*
 * Builds the update sheet once and then redraws it from the model. The constructor stacks header,
 * release block, status area and buttons, connects the model's two change signals to refresh(),
 * and calls refresh() for the first state. refresh() reads release and phase anew each time, fills
 * the release texts, lets showStatus() pick the status row and sets which buttons are enabled.
 * Pressing install only calls the model; what follows comes back through those signals.
 */
#include "Tessra/Pages/Update/AppUpdateSheet.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraControlLook.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "InterfaceKit/TessraUICore/TessraTintPlate.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/ByteCountText.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/Common/PageText.h"
#include "Tessra/Pages/Common/SheetKeys.h"
#include "Tessra/Pages/Update/ApplicationIconView.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tessra {

using PageText::localized;

namespace {

constexpr int kMargin = 24;
constexpr int kNotesHeight = 150;
constexpr int kMinimumInstallWidth = 96;
// The bar moves in thousandths, finer than the whole percent in the caption: 0.505 sets it to 505
// while the text shows 50.
constexpr int kProgressSteps = 1000;
constexpr qreal kNotesTint = 0.04;
constexpr qreal kNotesRadius = 10;

// The label starts empty. Apart from the title, the labels made here get their text from refresh()
// or showStatus().
TessraText* makeText(const QFont& font, TessraTextTone tone, const char* name, QWidget* parent)
{
    auto* label = new TessraText({}, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFont(font);
    label->setTone(tone);
    return label;
}

/// A symbol in front of a text, as one label: a fact on one line, or a message that
/// wraps under a symbol at its first line.
QWidget* makeSymbolLabel(const char* symbol, const TessraSymbolView::ColorOfScheme& color, TessraText* text,
                         bool wraps, QWidget* parent)
{
    auto* label = new QWidget(parent);
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(new TessraSymbolView(QString::fromLatin1(symbol), 12, color, label), 0,
                   wraps ? Qt::AlignTop : Qt::AlignVCenter);
    // Callers create the text under another parent; this moves it into the label, which then
    // shows, hides and owns it along with the symbol.
    text->setParent(label);
    // A limit of 0 lets the message take as many lines as it needs, while a fact stays on one. The
    // stretch below gives the wrapping text the full remaining width.
    text->setMaximumLines(wraps ? 0 : 1);
    row->addWidget(text, wraps ? 1 : 0);
    return label;
}

} // namespace

// The model must not be null, since the first refresh() already reads it. The sheet keeps only the
// pointer and never deletes the model.
AppUpdateSheet::AppUpdateSheet(TessraAppModel* model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("appUpdateSheet"));
    setWindowTitle(localized("appUpdate.title"));
    setFixedSize(kSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(18);
    column->addWidget(makeHeader());
    column->addWidget(makeRelease());
    column->addWidget(makeStatus());
    // The sheet has a fixed size while its release and status parts come and go. This stretch
    // takes up the free height, so the buttons stay at the bottom.
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_cancel = new QPushButton(localized("action.cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(m_cancel);
    // A build without a team to check updates against never replaces itself: the button
    // says it saves the update for the user to install.
    m_install = new QPushButton(localized(TessraBuildInfo::expectedTeamIdentifier() ? "appUpdate.install" : "appUpdate.save"),
                                this);
    m_install->setObjectName(QStringLiteral("installButton"));
    m_install->setMinimumWidth(kMinimumInstallWidth);
    m_install->setPalette(TessraControlLook::prominentButtonPalette(m_install->palette()));
    buttons->addWidget(m_install);
    column->addLayout(buttons);
    SheetKeys::makeCancelTheDefault(*this, *m_cancel);
    // The sheet stays open and follows the phase; a second press while busy is the model's to ignore.
    connect(m_install, &QPushButton::clicked, this, [this] { m_model->installAppUpdate(); });

    // Both signals lead to the same full refresh because the install button depends on release and
    // phase together; handling them apart could leave it out of step.
    connect(m_model, &TessraAppModel::appUpdateChanged, this, &AppUpdateSheet::refresh);
    connect(m_model, &TessraAppModel::appUpdatePhaseChanged, this, &AppUpdateSheet::refresh);
    // Must come after the make functions and both buttons, as it writes to the widgets they
    // create.
    refresh();
}

QWidget* AppUpdateSheet::makeHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new ApplicationIconView(52, header), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(5);
    auto* title = makeText(TessraFonts::system(17, QFont::Bold), TessraTextTone::primary, "appUpdateTitle", header);
    title->setText(localized("appUpdate.title"));
    texts->addWidget(title);
    m_versionLine = makeText(PageFonts::monospaced(12), TessraTextTone::secondary, "appUpdateVersion", header);
    texts->addWidget(m_versionLine);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    return header;
}

// Gathers notes and facts under one widget, so refresh() can hide the whole release block with a
// single call when there is no release.
QWidget* AppUpdateSheet::makeRelease()
{
    m_release = new QWidget(this);
    m_release->setObjectName(QStringLiteral("appUpdateRelease"));
    auto* column = new QVBoxLayout(m_release);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    // The notes' plate: a faint rounded rectangle behind the scrolling text.
    auto* plate = new TessraTintPlate(kNotesTint, kNotesRadius, m_release);
    // The plate keeps this height whatever the length of the notes, because the sheet cannot grow;
    // longer notes scroll inside it.
    plate->setFixedHeight(kNotesHeight);
    auto* plateLayout = new QVBoxLayout(plate);
    plateLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(plate);
    scroll->setObjectName(QStringLiteral("appUpdateNotesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The holder follows the viewport's width, so the notes wrap to it. That matters because the
    // horizontal scroll bar is off and wider text could not be reached.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Notes that fit show no scroll bar.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(12, 12, 12, 12);
    m_notes = makeText(TessraFonts::system(12), TessraTextTone::primary, "appUpdateNotes", holder);
    m_notes->setSelectable(true);
    holderLayout->addWidget(m_notes);
    // Keeps short notes at the top of the plate.
    holderLayout->addStretch(1);
    // The holder was created without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(holder);
    plateLayout->addWidget(scroll);
    column->addWidget(plate);

    auto* facts = new QHBoxLayout;
    facts->setSpacing(16);
    m_size = makeText(TessraFonts::system(11), TessraTextTone::secondary, "appUpdateSize", m_release);
    facts->addWidget(makeSymbolLabel("internaldrive", &TessraColors::secondaryText, m_size, false, m_release));
    m_minimumSystem = makeText(TessraFonts::system(11), TessraTextTone::secondary, "appUpdateMinimumSystem", m_release);
    facts->addWidget(makeSymbolLabel("desktopcomputer", &TessraColors::secondaryText, m_minimumSystem, false, m_release));
    facts->addStretch(1);
    column->addLayout(facts);
    return m_release;
}

// Stacks the busy row, the download block and the failure label in one column. showStatus() shows
// at most one of them, and hidden widgets take no room in a layout, so they appear to share one
// place.
QWidget* AppUpdateSheet::makeStatus()
{
    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("appUpdateStatus"));
    auto* column = new QVBoxLayout(status);
    column->setContentsMargins(0, 0, 0, 0);
    // With no spacing, the row in view starts at the same height whichever of the three it is.
    column->setSpacing(0);

    // Checking and installing: a spinner and a caption.
    m_busyRow = new QWidget(status);
    m_busyRow->setObjectName(QStringLiteral("appUpdateBusy"));
    auto* busy = new QHBoxLayout(m_busyRow);
    busy->setContentsMargins(0, 0, 0, 0);
    busy->setSpacing(8);
    busy->addWidget(new TessraProgressSpinner(14, m_busyRow));
    m_busyText = makeText(TessraFonts::caption(), TessraTextTone::secondary, "appUpdateBusyText", m_busyRow);
    busy->addWidget(m_busyText, 1);
    column->addWidget(m_busyRow);

    // Downloading: a bar and the percentage.
    m_download = new QWidget(status);
    m_download->setObjectName(QStringLiteral("appUpdateDownload"));
    auto* download = new QVBoxLayout(m_download);
    download->setContentsMargins(0, 0, 0, 0);
    download->setSpacing(6);
    m_progress = new QProgressBar(m_download);
    m_progress->setObjectName(QStringLiteral("appUpdateProgress"));
    m_progress->setRange(0, kProgressSteps);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    download->addWidget(m_progress);
    m_downloadText = makeText(TessraFonts::caption(), TessraTextTone::secondary, "appUpdateDownloadText", m_download);
    download->addWidget(m_downloadText);
    column->addWidget(m_download);

    // Failed: the model's message in red, on as many lines as it needs.
    m_failureText = makeText(TessraFonts::caption(), TessraTextTone::custom, "appUpdateFailureText", status);
    m_failureText->setColor(TessraColors::red(TessraAppearance::shared().scheme()));
    m_failure = makeSymbolLabel("exclamationmark.triangle.fill", &TessraColors::red, m_failureText, true, status);
    m_failure->setObjectName(QStringLiteral("appUpdateFailure"));
    column->addWidget(m_failure);
    return status;
}

// A failed phase does not count as busy, so after a failure Cancel works again and the install
// button can start another try.
bool AppUpdateSheet::isBusy(const AppUpdatePhase& phase) noexcept
{
    using Kind = AppUpdatePhase::Kind;
    return phase.kind == Kind::checking || phase.kind == Kind::downloading || phase.kind == Kind::installing;
}

int AppUpdateSheet::percent(double fraction) noexcept
{
    // Tested before the clamp because NaN passes through std::clamp unchanged, and converting it
    // to int is undefined. Infinite values show as 0 too, not as 100.
    if (!std::isfinite(fraction))
        return 0;
    // The small allowance keeps 0.29 from showing as 28 (0.29 * 100 is 28.999...).
    return static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100 + 1e-9));
}

// Safe to call for either signal and any number of times, since it sets every value from the model
// instead of changing it step by step. When the release is gone its labels keep their old texts,
// but they are hidden.
void AppUpdateSheet::refresh()
{
    const std::optional<AppReleaseInfo>& release = m_model->appUpdate();
    const AppUpdatePhase& phase = m_model->appUpdatePhase();
    m_versionLine->setVisible(release.has_value());
    m_release->setVisible(release.has_value());
    if (release) {
        m_versionLine->setText(PageText::formatted("appUpdate.versionLine", {L10n::isolated(release->version), std::to_string(release->build)}));
        // Release notes come from the release service: shown as they are.
        const bool hasNotes = release->notes && !release->notes->empty();
        // Missing notes and an empty string are treated alike: both show the placeholder, so the
        // plate is never blank for lack of notes.
        m_notes->setText(hasNotes ? PageText::utf8(*release->notes) : localized("appUpdate.noNotes"));
        m_size->setText(PageText::formatted("appUpdate.size", {ByteCountText::file(release->sizeBytes).toStdString()}));
        m_minimumSystem->setText(PageText::formatted("appUpdate.minMacOS", {L10n::isolated(release->minMacos)}));
    }
    showStatus(phase);

    const bool busy = isBusy(phase);
    // This flag also governs the Escape key: keyPressEvent() asks the button, not the phase.
    m_cancel->setEnabled(!busy);
    // The order of the tests matters: the release is dereferenced for the compatibility check only
    // after it is known to exist. A release that is not compatible still shows its notes and
    // facts, but cannot be installed.
    m_install->setEnabled(release && !busy && m_model->services().isAppUpdateCompatible(*release));
}

// Sets visibility and texts in one pass, including the texts of hidden rows. The three conditions
// test different kinds, so no two rows show together, and a phase that matches none leaves the
// area empty.
void AppUpdateSheet::showStatus(const AppUpdatePhase& phase)
{
    using Kind = AppUpdatePhase::Kind;
    m_busyRow->setVisible(phase.kind == Kind::checking || phase.kind == Kind::installing);
    // One row serves two phases. In phases other than these two the checking text is set as well,
    // but the row is hidden then.
    m_busyText->setText(localized(phase.kind == Kind::installing ? "appUpdate.installing" : "appUpdate.checking"));
    m_download->setVisible(phase.kind == Kind::downloading);
    // The same guard as in percent(), repeated because the bar needs the fraction itself, not the
    // whole percentage.
    const double fraction = std::isfinite(phase.progress) ? std::clamp(phase.progress, 0.0, 1.0) : 0.0;
    // The bar rounds while the caption drops the fraction: 0.2567 sets the bar to 257 and the text
    // to 25. At 0.9996 the bar is already full, but the text still says 99.
    m_progress->setValue(static_cast<int>(std::lround(fraction * kProgressSteps)));
    m_downloadText->setText(PageText::formatted("appUpdate.downloading", {std::int64_t{percent(phase.progress)}}));
    m_failure->setVisible(phase.kind == Kind::failed);
    m_failureText->setText(PageText::utf8(phase.message));
}

void AppUpdateSheet::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the sheet only when Cancel could.
    if (event->key() == Qt::Key_Escape && !m_cancel->isEnabled()) {
        // Returning here keeps the key from QDialog, whose own handler answers Escape by rejecting
        // the dialog, which would close the sheet in the middle of an update.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tessra
