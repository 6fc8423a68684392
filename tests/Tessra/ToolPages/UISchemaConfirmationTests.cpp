/*
 * Checks that the confirmation of a schema command shows both its question and the typed input as
 * literal text. showSection puts a single command section in a window with a runner that merely
 * counts, and confirm types the input, presses Run and hands back the label of the message box.
 * The test then clicks along that label and expects no link to fire and no command to run.
 */
#include "Tessra/Pages/Tool/UISchemaCommandSection.h"

#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>

namespace tessra::test {
namespace {

// A link, an image and bold text: each would look different, or react to a click, if the label
// treated the string as rich text.
const QString kMarkup = QStringLiteral("<a href=\"file:///x\">L</a><img src=\"file:///etc/hosts\"><b>B</b>");

class UISchemaConfirmationTest : public WindowTest {
protected:
    /// A section whose command asks `confirmation` before it runs, in a window.
    UISchemaCommandSection& showSection(const std::string& confirmation)
    {
        UISchemaCommand command;
        command.title = "Run";
        command.command = "echo";
        command.input = UISchemaCommandInput{.label = "Host", .placeholder = std::nullopt, .required = true};
        command.confirmation = confirmation;
        // Stands in for the real runner and answers at once with a failure. It captures the
        // fixture, so `runs` adds up over all sections of a test.
        auto* section = new UISchemaCommandSection(command, [this](const std::string&, std::vector<std::string>,
                                                                  std::function<void(CommandResult)> done) {
            ++runs;
            done(CommandResult::failure("not run in this test"));
        });
        showInWindow(section);
        return *section;
    }

    /// Types `text`, asks to run and returns the informative label of the confirmation.
    static QLabel* confirm(UISchemaCommandSection& section, const QString& text)
    {
        // Returns null when no confirmation appears in time. The box must open without blocking
        // click(), because the wait for it starts after the click has returned.
        section.findChild<QLineEdit*>()->setText(text);
        section.findChild<QAbstractButton*>(QStringLiteral("schemaCommand.run"))->click();
        QMessageBox* box = nullptr;
        handleEventsUntil([&] {
            box = section.findChild<QMessageBox*>(QStringLiteral("schemaCommand.confirmation"));
            return box != nullptr && box->isVisible();
        });
        if (box == nullptr)
            return nullptr;
        QTest::qWaitForWindowExposed(box);
        // Qt itself gives this object name to the label that holds a message box's informative
        // text.
        return box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    }

    int runs = 0;
};

TEST_F(UISchemaConfirmationTest, TheQuestionAndTheInputAreShownAsTextWithNoLinkToFollow)
{
    // The markup comes once from the schema's question and once from the user's input. With "Run
    // on {input}?" the placeholder is replaced and the tags around it must survive unchanged.
    const struct {
        std::string confirmation;
        QString input;
        QString shown;
    } cases[] = {
        {kMarkup.toStdString() + " {input}?", QStringLiteral("host"), kMarkup + QStringLiteral(" host?")},
        {"Run on {input}?", kMarkup, QStringLiteral("Run on ") + kMarkup + QStringLiteral("?")},
    };
    inEachLanguage([&](const std::string&) {
        for (const auto& c : cases) {
            UISchemaCommandSection& section = showSection(c.confirmation);
            QLabel* label = confirm(section, c.input);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), c.shown);
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_FALSE(label->openExternalLinks());
            // linkActivated would be emitted for a followed link, since the label is not allowed
            // to open links itself.
            QSignalSpy links(label, &QLabel::linkActivated);
            // The link's text sits at the start of the label; click there and along the line.
            for (int x = 2; x < label->width(); x += 6)
                QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(x, label->height() / 2));
            QApplication::processEvents();
            EXPECT_EQ(links.count(), 0);
            if (&c == &cases[0])
                saveScreenshot(*label->window(), "tool-command-confirmation-markup");
            // Closes the section and its open box before the next case, so that no unanswered
            // confirmation is left behind.
            destroyWindows();
        }
    });
    // Stays zero over both cases and all languages, as no box was ever confirmed.
    EXPECT_EQ(runs, 0);
}

} // namespace
} // namespace tessra::test
