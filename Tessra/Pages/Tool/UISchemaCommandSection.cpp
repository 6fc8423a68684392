/*
 * Shows one command of a plug-in's UI schema and runs it: header, optional input field, run button
 * and output box. A click, Return in the field or the first appearance leads through the checks to
 * confirmOrRun, then directly or by way of a question to run. The result returns to finishRun, or
 * the timer to timeOut, and both end in finish, which stores the output and frees the button.
 * m_isRunning allows one run at a time, and m_runNumber tells the current run's result from a late
 * one.
 */
#include "Tessra/Pages/Tool/UISchemaCommandSection.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassTextField.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/Common/PageText.h"
#include "Tessra/Pages/Common/SheetKeys.h"
#include "Tessra/Pages/Tool/TintedPanel.h"
#include "Tessra/Pages/Tool/UISchemaRunButton.h"
#include "TessraCore/Foundation/L10n.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <utility>

namespace tessra {
namespace {

constexpr int kMaximumOutputHeight = 320;

} // namespace

// The parts are added in the order they appear. The field's textChanged handler uses m_runButton,
// which does not exist yet when addInput connects it; addInput sets no text, so the handler cannot
// fire too early.
UISchemaCommandSection::UISchemaCommandSection(UISchemaCommand command, UISchemaRunCommand runCommand, QWidget* parent)
    : QWidget(parent), m_command(std::move(command)), m_runCommand(std::move(runCommand)), m_timeout(new QTimer(this))
{
    setObjectName(QStringLiteral("schemaCommand"));
    m_timeout->setSingleShot(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new TintedPanel(&TessraColors::primaryText, 0.035, 10, 16, this);
    panel->body()->setSpacing(12);
    outer->addWidget(panel);

    addHeader(*panel);
    if (m_command.input)
        addInput(*panel, *m_command.input);
    m_runButton = new UISchemaRunButton(m_command.danger, panel);
    m_runButton->setObjectName(QStringLiteral("schemaCommand.run"));
    panel->body()->addWidget(m_runButton, 0, Qt::AlignLeft);
    connect(m_runButton, &QAbstractButton::clicked, this, &UISchemaCommandSection::requestRun);
    addOutput(*panel);

    // The one timer belongs to the newest run: starting a run restarts it.
    connect(m_timeout, &QTimer::timeout, this, &UISchemaCommandSection::timeOut);
    // The red of a failed run is a plain colour looked up for one scheme, so it has to be set
    // again when the scheme changes.
    connect(&TessraAppearance::shared(), &TessraAppearance::schemeChanged, this, &UISchemaCommandSection::showOutput);
    updateRunButton();
}

void UISchemaCommandSection::addHeader(TintedPanel& panel)
{
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    if (m_command.danger) {
        auto* symbol = new TessraSymbolView(QStringLiteral("exclamationmark.triangle.fill"), 11, &TessraColors::orange,
                                            &panel);
        symbol->setObjectName(QStringLiteral("schemaCommand.danger"));
        header->addWidget(symbol);
    }
    // A command without a title shows its identifier here as well as at the trailing end.
    auto* title = new TessraText(PageText::utf8(m_command.title.value_or(m_command.command)), &panel);
    title->setObjectName(QStringLiteral("schemaCommand.title"));
    title->setTextFont(TessraFonts::system(13, QFont::DemiBold));
    header->addWidget(title, 1);
    auto* identifier = new TessraText(PageText::utf8(m_command.command), &panel);
    identifier->setObjectName(QStringLiteral("schemaCommand.identifier"));
    identifier->setTextFont(PageFonts::monospaced(11));
    identifier->setTone(TessraTextTone::tertiary);
    identifier->setMaximumLines(1);
    header->addWidget(identifier, 0, Qt::AlignRight);
    panel.body()->addLayout(header);
}

void UISchemaCommandSection::addInput(TintedPanel& panel, const UISchemaCommandInput& input)
{
    auto* field = new QVBoxLayout;
    field->setSpacing(4);
    auto* label = new TessraText(PageText::utf8(input.label), &panel);
    label->setObjectName(QStringLiteral("schemaCommand.inputLabel"));
    label->setTextFont(TessraFonts::system(11));
    label->setTone(TessraTextTone::secondary);
    field->addWidget(label);
    m_input = new TessraGlassTextField(PageText::utf8(input.placeholder.value_or(std::string())), &panel);
    m_input->setObjectName(QStringLiteral("schemaCommand.input"));
    m_input->setFont(TessraFonts::system(12));
    field->addWidget(m_input);
    panel.body()->addLayout(field);
    connect(m_input, &QLineEdit::textChanged, this, &UISchemaCommandSection::updateRunButton);
    // Return reaches the field even while the run button is disabled, so it goes through
    // requestRun, which repeats the button's condition.
    connect(m_input, &QLineEdit::returnPressed, this, &UISchemaCommandSection::requestRun);
}

// Builds the box hidden; showOutput brings it up once there is something to say. The box has no
// padding of its own, so its width is also the width of the scroll area, which fitOutputHeight
// counts on.
void UISchemaCommandSection::addOutput(TintedPanel& panel)
{
    m_outputBox = new TintedPanel(&TessraColors::primaryText, 0.05, 8, 0, &panel);
    m_outputBox->setObjectName(QStringLiteral("schemaCommand.outputBox"));
    m_outputScroll = new QScrollArea(m_outputBox);
    m_outputScroll->setWidgetResizable(true);
    m_outputScroll->setFrameShape(QFrame::NoFrame);
    m_outputScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_outputScroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(12, 12, 12, 12);
    m_outputText = new TessraText(QString(), holder);
    m_outputText->setObjectName(QStringLiteral("schemaCommand.output"));
    m_outputText->setTextFont(PageFonts::monospaced(12));
    m_outputText->setSelectable(true);
    holderLayout->addWidget(m_outputText);
    holderLayout->addStretch(1);
    m_outputScroll->setWidget(holder);
    m_outputBox->body()->addWidget(m_outputScroll);
    panel.body()->addWidget(m_outputBox);
    m_outputBox->hide();
    // The height the text needs depends on the box's width, so the section watches the box for
    // resizes.
    m_outputBox->installEventFilter(this);
}

// The one reading of the field, used for the required check, the question and the argument, so the
// three agree. Input of " a.txt " counts as "a.txt", and spaces alone count as empty.
QString UISchemaCommandSection::trimmedInput() const
{
    return m_input ? m_input->text().trimmed() : QString();
}

bool UISchemaCommandSection::isRunDisabled() const
{
    if (m_isRunning)
        return true;
    return m_command.input && m_command.input->required && trimmedInput().isEmpty();
}

// Puts the trimmed input in place of each {input}: "Delete {input}?" with " a.txt " typed gives
// "Delete a.txt?". Without an input field the marker is replaced by nothing.
QString UISchemaCommandSection::confirmationMessage() const
{
    QString message = PageText::utf8(m_command.confirmation.value_or(std::string()));
    return message.replace(QStringLiteral("{input}"), trimmedInput());
}

void UISchemaCommandSection::requestRun()
{
    if (m_isRunning || isRunDisabled())
        return;
    confirmOrRun();
}

void UISchemaCommandSection::confirmOrRun()
{
    if (m_command.confirmation) {
        askForConfirmation();
        return;
    }
    run();
}

void UISchemaCommandSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Deferred to the event loop, so that showing finishes before a question opens or a run
    // starts. Several show events may queue several calls; the flag lets just the first one
    // through.
    if (m_command.runOnAppear && !m_didAutoRun)
        QTimer::singleShot(0, this, &UISchemaCommandSection::autoRunIfNeeded);
}

void UISchemaCommandSection::autoRunIfNeeded()
{
    if (!m_command.runOnAppear || m_didAutoRun)
        return;
    // Marked first: an automatic run skipped below is never tried again.
    m_didAutoRun = true;
    // A required field that is still empty ends here, and the run is then left to the user.
    if (m_isRunning || isRunDisabled())
        return;
    confirmOrRun();
}

// Asks without blocking: the function returns once the box is open, and the confirm button's
// handler starts the run. Cancelling changes nothing in the section. A further request while a box
// is open, such as another click, is ignored.
void UISchemaCommandSection::askForConfirmation()
{
    if (m_confirmation)
        return;
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("schemaCommand.confirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Blocks the window that holds the input field, so the user cannot edit the text while the
    // question quotes it; run reads the field again after the confirmation.
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(PageText::localized("schema.command.confirmTitle"));
    // This call creates the label that is looked up next, so it has to come first; an empty
    // message makes no label.
    box->setInformativeText(confirmationMessage());
    // The plug-in's question and the user's input are text, never markup: no bold, no
    // image loaded, no link to follow. The box reads its informative text as rich text
    // when it looks like markup, so its label is told otherwise.
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
        informative->setOpenExternalLinks(false);
    }
    box->setWindowTitle(PageText::localized("schema.command.confirmTitle"));
    auto* cancel = box->addButton(PageText::localized("action.cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("schemaCommand.cancel"));
    auto* confirm = box->addButton(PageText::localized("schema.command.confirmAction"), QMessageBox::DestructiveRole);
    confirm->setObjectName(QStringLiteral("schemaCommand.confirm"));
    SheetKeys::makeCancelTheDefault(*box, *cancel);
    // Return and Escape both land on cancel, so a command that asks for confirmation is not
    // started by a stray key.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    connect(confirm, &QAbstractButton::clicked, this, [this] {
        if (m_confirmation)
            m_confirmation->close();
        run();
    });
    m_confirmation = box;
    box->open();
}

// Puts the section into the running state before handing the command over. The callback may come
// back before m_runCommand returns, as it does when ToolPage has no container; finishRun then
// already finds the new number, the running flag and the started timer.
void UISchemaCommandSection::run()
{
    // Tested here too, because the confirm button gets here without passing requestRun.
    if (m_isRunning)
        return;
    const std::uint64_t run = ++m_runNumber;
    // Clears the last result, so the old output disappears while the new run is under way.
    m_output.reset();
    m_lastFailed = false;
    setRunning(true);
    showOutput();

    std::vector<std::string> arguments;
    // A command with an input field gets exactly one argument, an empty one if an optional field
    // is blank; a command without a field gets none.
    if (m_command.input)
        arguments.push_back(trimmedInput().toStdString());
    if (m_command.timeout)
        m_timeout->start(std::chrono::seconds(*m_command.timeout));
    else
        m_timeout->stop();
    // The command itself is never cancelled: a late result finds a newer run number.
    m_runCommand(m_command.command, std::move(arguments),
                 [self = QPointer<UISchemaCommandSection>(this), run](CommandResult result) {
                     // The section may be deleted while the command runs; the guarded pointer is
                     // null by then and the result is dropped.
                     if (self)
                         self->finishRun(run, result);
                 });
}

void UISchemaCommandSection::finishRun(std::uint64_t run, const CommandResult& result)
{
    // Both tests are needed. If run 1 times out, its late result is dropped because nothing is
    // running; if run 2 has started meanwhile, the flag is set again and the numbers 1 and 2
    // differ.
    if (run != m_runNumber || !m_isRunning)
        return;
    m_timeout->stop();
    finish(PageText::utf8(result.message), !result.success);
}

// Ends the wait, not the command: the section reports a failure and can be run again, while the
// command may still be working.
void UISchemaCommandSection::timeOut()
{
    if (!m_isRunning || !m_command.timeout)
        return;
    finish(QString::fromStdString(L10n::format("schema.command.timeout", {*m_command.timeout})), true);
}

void UISchemaCommandSection::finish(const QString& message, bool failed)
{
    m_lastFailed = failed;
    const QString trimmed = message.trimmed();
    // An output is stored in either case, so a finished run is visible even if the command
    // returned nothing but whitespace.
    if (!trimmed.isEmpty())
        m_output = trimmed;
    else
        m_output = PageText::localized(failed ? "schema.command.failed" : "schema.command.empty");
    setRunning(false);
    showOutput();
}

// The flag is set before updateRunButton, which reads it through isRunDisabled.
void UISchemaCommandSection::setRunning(bool running)
{
    m_isRunning = running;
    m_runButton->setRunning(running);
    updateRunButton();
}

void UISchemaCommandSection::updateRunButton()
{
    m_runButton->setEnabled(!isRunDisabled());
}

// Brings the box in line with m_output and m_lastFailed; no output means no finished run to show,
// and the box is hidden. Safe to repeat, as scheme changes do.
void UISchemaCommandSection::showOutput()
{
    if (!m_output) {
        m_outputBox->hide();
        return;
    }
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    if (m_lastFailed)
        m_outputText->setColor(TessraColors::red(scheme));
    else
        m_outputText->setTone(TessraTextTone::primary);
    m_outputText->setText(*m_output);
    // Shown before fitting, because fitOutputHeight skips a hidden box.
    m_outputBox->show();
    fitOutputHeight();
}

bool UISchemaCommandSection::eventFilter(QObject* watched, QEvent* event)
{
    // Fitting can resize the box and so come back here, but the same width gives the same height,
    // and setting an unchanged height causes no further resize.
    if (watched == m_outputBox && event->type() == QEvent::Resize)
        fitOutputHeight();
    return QWidget::eventFilter(watched, event);
}

void UISchemaCommandSection::fitOutputHeight()
{
    // isHidden asks about the box itself, so the height is also fitted while the page around it is
    // not on screen yet.
    if (m_outputBox->isHidden())
        return;
    // The box grows with the message up to its limit, then scrolls.
    const int width = std::max(1, m_outputBox->width());
    const int wanted = m_outputScroll->widget()->heightForWidth(width);
    // A text that needs 90 pixels gets 90, one that needs 500 gets 320 and scrolls. The lower
    // bound of 1 also covers the -1 Qt returns when a widget has no height for a width.
    m_outputScroll->setFixedHeight(std::min(std::max(wanted, 1), kMaximumOutputHeight));
}

} // namespace tessra
