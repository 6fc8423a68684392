#pragma once

#include "Tessra/Pages/Tool/UISchemaRunCommand.h"
#include "TessraCore/Package/UISchemaCommand.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class QLineEdit;
class QMessageBox;
class QScrollArea;
class QTimer;

namespace tessra {

class TessraText;
class TintedPanel;
class UISchemaRunButton;

/// One command section of a UI-schema page: an optional line of input, the run button,
/// an optional confirmation, the time-out and the command's message underneath.
///
/// Main thread. A run ends once, by its result or by its time-out; every run has a
/// number, so a late result of an earlier run never ends a later one, and starting a run
/// restarts the one timer, so an earlier run's time-out never fires into it.
class UISchemaCommandSection final : public QWidget {
    Q_OBJECT

public:
    UISchemaCommandSection(UISchemaCommand command, UISchemaRunCommand runCommand, QWidget* parent = nullptr);

    [[nodiscard]] const UISchemaCommand& command() const noexcept { return m_command; }
    [[nodiscard]] bool isRunning() const noexcept { return m_isRunning; }
    [[nodiscard]] bool isRunDisabled() const;
    /// The message shown under the button; none before the first run and while one runs.
    [[nodiscard]] const std::optional<QString>& output() const noexcept { return m_output; }
    [[nodiscard]] bool lastFailed() const noexcept { return m_lastFailed; }
    [[nodiscard]] bool showsConfirmation() const noexcept { return !m_confirmation.isNull(); }
    /// The confirmation's text with every "{input}" replaced by the trimmed input.
    [[nodiscard]] QString confirmationMessage() const;

    /// The run button's and the input's action: asks first when the command wants a
    /// confirmation; does nothing while the button is disabled.
    void requestRun();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addHeader(TintedPanel& panel);
    void addInput(TintedPanel& panel, const UISchemaCommandInput& input);
    void addOutput(TintedPanel& panel);
    [[nodiscard]] QString trimmedInput() const;
    void autoRunIfNeeded();
    /// Asks first when the command wants a confirmation, else runs it.
    void confirmOrRun();
    void askForConfirmation();
    void run();
    void finishRun(std::uint64_t run, const CommandResult& result);
    /// Ends the newest run when it is still running.
    void timeOut();
    void finish(const QString& message, bool failed);
    void setRunning(bool running);
    void updateRunButton();
    void showOutput();
    void fitOutputHeight();

    const UISchemaCommand m_command;
    const UISchemaRunCommand m_runCommand;

    QLineEdit* m_input = nullptr;
    UISchemaRunButton* m_runButton = nullptr;
    TintedPanel* m_outputBox = nullptr;
    QScrollArea* m_outputScroll = nullptr;
    TessraText* m_outputText = nullptr;
    QTimer* const m_timeout;
    QPointer<QMessageBox> m_confirmation;

    std::optional<QString> m_output;
    bool m_lastFailed = false;
    bool m_isRunning = false;
    bool m_didAutoRun = false;
    /// The number of the newest run; results and time-outs of other runs are dropped.
    std::uint64_t m_runNumber = 0;
};

} // namespace tessra
