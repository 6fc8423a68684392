/*
 * Checks how a plug-in's UI schema is drawn and how its command sections run, from the typed input
 * to the message shown. Most tests open the commands built-in's page through showSchema, pick a
 * section by its position and then compare what the section shows with what the fixture's argument
 * log or gate saw. Others build a section by hand with a small runner, to control the result
 * exactly. Results arrive through the event loop, so a run is followed by handling events until
 * the section has an output. The fixture's log and gate outlive a restart of the model, so their
 * contents add up within a test.
 */
#include "Tessra/Pages/Tool/UISchemaView.h"

#include "InterfaceKit/TessraUICore/TessraDivider.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Tool/UISchemaCommandSection.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Host/PermissionManager.h"

#include "tests/Tessra/ToolPages/ToolPageFixture.h"
#include "tests/TessraCore/Runtime/RuntimeFixtures.h"

#include <QMessageBox>
#include <QPushButton>

#include <nlohmann/json.hpp>

namespace tessra::test {
namespace {

/// The command sections of the commands built-in's page, by position.
enum Section { noInput, optionalInput, requiredInput, slow, throws, padded };

// Helpers that find a section's widgets by object name and drive it as a user would, by clicking
// and typing, so the enabled state of the button and the confirmation take part in the tests.
class UISchemaPageTest : public ToolPageTest {
protected:
    // Reuses a running model. A test that repeats itself per language must reset `model` first, or
    // the page would come from the model started for the previous language.
    UISchemaView& showSchema()
    {
        if (!model)
            startModel();
        ToolPage& page = showPage(std::string(kCommandsID));
        auto* view = page.findChild<UISchemaView*>();
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // Relies on the sections being found in the order of the schema, which the Section enumerators
    // mirror. A command added to the fixture's schema in between shifts the ones after it, and the
    // enum must follow.
    static UISchemaCommandSection& section(const UISchemaView& view, Section index)
    {
        const auto sections = view.findChildren<UISchemaCommandSection*>();
        EXPECT_GT(sections.size(), static_cast<qsizetype>(index));
        return *sections.at(index);
    }

    static QLineEdit* input(const UISchemaCommandSection& section)
    {
        return child<QLineEdit>(section, QStringLiteral("schemaCommand.input"));
    }

    static void run(const UISchemaCommandSection& section)
    {
        click(child<QAbstractButton>(section, QStringLiteral("schemaCommand.run")));
    }

    /// Runs the section and handles events until it shows a message; the message.
    static QString runToEnd(UISchemaCommandSection& section)
    {
        // Nothing here answers a confirmation, so this suits sections that run straight after the
        // click. For one that asks, the wait below would run out.
        run(section);
        // Both conditions matter: the output is cleared when a run starts and filled when it ends.
        // If the wait runs out, the expectation fails and the caller gets an empty string.
        EXPECT_TRUE(handleEventsUntil([&] { return !section.isRunning() && section.output().has_value(); }));
        return section.output().value_or(QString());
    }

    // Null while no box exists. Tests use this both to wait for a box to appear and to wait until
    // an answered one is gone.
    static QMessageBox* confirmation(const UISchemaCommandSection& section)
    {
        return section.findChild<QMessageBox*>(QStringLiteral("schemaCommand.confirmation"));
    }
};

TEST_F(UISchemaPageTest, DrawsEverySectionKindWithTheSchemasTextsAsPlainText)
{
    inEachLanguage([&](const std::string&) {
        // Drops the previous language's model so that showSchema starts a new one.
        model.reset();
        UISchemaView& view = showSchema();
        EXPECT_EQ(view.findChildren<TessraText*>(QStringLiteral("schemaPage.title")).size(), 2)
            << "two pages: each title above its sections";
        EXPECT_EQ(view.findChildren<QWidget*>(QStringLiteral("schemaSection.text")).size(), 2);
        const auto lists = view.findChildren<QWidget*>(QStringLiteral("schemaSection.keyValue"));
        ASSERT_EQ(lists.size(), 2);
        // Dividers stand between rows, so a list of n rows has n - 1 of them: 2 for three rows and
        // 0 for one.
        EXPECT_EQ(lists[0]->findChildren<TessraDivider*>().size(), 2) << "three rows, two dividers";
        EXPECT_EQ(lists[1]->findChildren<TessraDivider*>().size(), 0) << "one row, no divider";
        // The label column has a fixed width, so the values line up whatever the length of their
        // labels.
        for (auto* label : view.findChildren<TessraText*>(QStringLiteral("schemaSection.label")))
            EXPECT_EQ(label->width(), 140);
        const auto notices = view.findChildren<TessraSymbolView*>(QStringLiteral("schemaSection.noticeSymbol"));
        // Compared by index, so the notices must keep the order of the schema as well as show the
        // symbol of their kind.
        ASSERT_EQ(notices.size(), 3);
        EXPECT_EQ(notices[0]->systemName(), QStringLiteral("info.circle.fill"));
        EXPECT_EQ(notices[1]->systemName(), QStringLiteral("exclamationmark.triangle.fill"));
        EXPECT_EQ(notices[2]->systemName(), QStringLiteral("xmark.octagon.fill"));
        // One for each enumerator of Section; a different number means that the positions used by
        // the other tests no longer fit.
        EXPECT_EQ(view.findChildren<UISchemaCommandSection*>().size(), 6);

        auto* body = view.findChildren<TessraText*>(QStringLiteral("schemaSection.body")).value(0);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->fullText(), QStringLiteral("<b>x</b><img src=\"y\"> 保持原样"));
        EXPECT_EQ(body->textFormat(), Qt::PlainText);
        // A label in the schema is spelled like a localisation key. If the view looked its strings
        // up, that text would be replaced and no label would match; one match among all labels is
        // enough.
        bool keyShownLiterally = false;
        for (auto* label : view.findChildren<TessraText*>(QStringLiteral("schemaSection.label")))
            keyShownLiterally |= label->fullText() == QStringLiteral("schema.command.run");
        EXPECT_TRUE(keyShownLiterally) << "schema strings are never looked up";
        EXPECT_EQ(child<TessraText>(section(view, padded), QStringLiteral("schemaCommand.title"))->fullText(),
                  QStringLiteral("padded"))
            << "a command without a title is named by its identifier";
        saveScreenshot(*view.parentWidget(), "tool-schema");
    });
}

TEST_F(UISchemaPageTest, ALonePageShowsNoTitleAndAnEmptyListDrawsNothing)
{
    const UISchemaPage lone{"only", "标题", {UISchemaSection{UISchemaTextSection{std::nullopt, "正文"}}}};
    // Built without a model or a page. The command runner is empty, which is fine because the
    // schema has no command to call it.
    UISchemaView single({lone}, "cn.example.lone", {});
    EXPECT_EQ(single.findChildren<TessraText*>(QStringLiteral("schemaPage.title")).size(), 0);
    EXPECT_EQ(single.findChildren<TessraText*>(QStringLiteral("schemaSection.title")).size(), 0)
        << "a text section without a title begins with its body";
    UISchemaView empty({}, "cn.example.empty", {});
    // Not even a spacer or an empty page container may be added, so the layout has no items at
    // all.
    EXPECT_EQ(empty.layout()->count(), 0);
}

TEST_F(UISchemaPageTest, TheCommandReceivesTheTrimmedInputAsItsOneArgument)
{
    struct Case {
        const char* name;
        Section section;
        // No value means that the field is left alone, which the section without an input needs
        // because it has no field to type into.
        std::optional<QString> typed;
        std::vector<std::string> expected;
    };
    // A section with an input passes one argument even when nothing was typed, so blank text gives
    // {""} and not {}. "  word \n" gives {"word"}, and just the section without an input gives an
    // empty list.
    const std::vector<Case> cases{
        {"no input", noInput, std::nullopt, {}},
        {"blank optional input", optionalInput, QStringLiteral("   "), {""}},
        {"empty optional input", optionalInput, QString(), {""}},
        {"spaces and a line break around a word", optionalInput, QStringLiteral("  word \n"), {"word"}},
    };
    // One view serves all cases, so the optional section runs three times and each setText has to
    // replace the earlier input.
    UISchemaView& view = showSchema();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        UISchemaCommandSection& target = section(view, entry.section);
        if (entry.typed)
            input(target)->setText(*entry.typed);
        const QString shown = runToEnd(target);
        ASSERT_FALSE(arguments->all().empty());
        // The log keeps the calls of the earlier cases, so the last entry is the one that belongs
        // to this run.
        EXPECT_EQ(arguments->all().back(), entry.expected);
        // The echo command answers with its arguments as a JSON array: {"word"} comes back as
        // ["word"] and {} as [].
        EXPECT_EQ(shown.toStdString(), nlohmann::json(entry.expected).dump()) << "the command's message is shown";
        EXPECT_FALSE(target.lastFailed());
    }
}

TEST_F(UISchemaPageTest, ARequiredInputHoldingOnlyWhiteSpaceKeepsTheCommandFromRunning)
{
    UISchemaView& view = showSchema();
    UISchemaCommandSection& target = section(view, requiredInput);
    auto* button = child<QAbstractButton>(target, QStringLiteral("schemaCommand.run"));
    EXPECT_FALSE(button->isEnabled());
    input(target)->setText(QStringLiteral(" \t "));
    EXPECT_FALSE(button->isEnabled());
    // Return in the field is a second way to start the command and does not pass through the
    // disabled button, so it needs its own check.
    QTest::keyClick(input(target), Qt::Key_Return);
    // Gives a box or a run that was wrongly queued the chance to show up; without it the checks
    // below could pass too early.
    QApplication::processEvents();
    EXPECT_EQ(confirmation(target), nullptr);
    EXPECT_FALSE(target.isRunning());
    EXPECT_TRUE(arguments->all().empty());
    input(target)->setText(QStringLiteral("host"));
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(UISchemaPageTest, CancelInTheConfirmationStopsTheCommandAndConfirmRunsIt)
{
    inEachLanguage([&](const std::string&) {
        model.reset();
        UISchemaView& view = showSchema();
        UISchemaCommandSection& target = section(view, requiredInput);
        // The log belongs to the fixture and still holds the calls of the languages before, so the
        // counts are compared with this starting value.
        const auto callsBefore = arguments->all().size();
        input(target)->setText(QStringLiteral("  host.local \n"));
        // The question contains the placeholder twice and both are filled with the trimmed input:
        // "  host.local \n" becomes "host.local" in each.
        EXPECT_EQ(target.confirmationMessage(), QStringLiteral("对 host.local 执行？再次确认 host.local"));

        // This round is started by Return and the next one by the button, so both ways are shown
        // to ask first.
        QTest::keyClick(input(target), Qt::Key_Return);
        ASSERT_TRUE(handleEventsUntil([&] { return confirmation(target) && confirmation(target)->isVisible(); }));
        QMessageBox* box = confirmation(target);
        EXPECT_EQ(box->informativeText(), target.confirmationMessage());
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        auto* cancel = child<QPushButton>(*box, QStringLiteral("schemaCommand.cancel"));
        // A second press of Return right after the first must not confirm by accident, so Cancel
        // is the default button and also the one for Escape.
        EXPECT_TRUE(cancel->isDefault()) << "Cancel answers Return";
        EXPECT_EQ(box->escapeButton(), cancel);
        saveScreenshot(*box, "tool-command-confirmation");
        click(cancel);
        // The box has to be gone before the next round, or the search there could find the old one
        // and click a button of a box already answered.
        ASSERT_TRUE(handleEventsUntil([&] { return confirmation(target) == nullptr; }));
        EXPECT_FALSE(target.isRunning());
        EXPECT_FALSE(target.output().has_value());
        EXPECT_EQ(arguments->all().size(), callsBefore) << "cancel runs nothing";

        run(target);
        ASSERT_TRUE(handleEventsUntil([&] { return confirmation(target) != nullptr; }));
        click(child<QPushButton>(*confirmation(target), QStringLiteral("schemaCommand.confirm")));
        ASSERT_TRUE(handleEventsUntil([&] { return target.output().has_value(); }));
        EXPECT_EQ(arguments->all().size(), callsBefore + 1);
        EXPECT_EQ(arguments->all().back(), (std::vector<std::string>{"host.local"}));
    });
}

// The gate holds both calls of the slow command, which makes the order exact: run 1 times out
// while its worker still waits, run 2 starts, and then the answer of run 1 is released. A result
// must be matched to the run it came from, not merely to a section that is running.
TEST_F(UISchemaPageTest, ALateResultOfATimedOutRunNeverEndsTheNextRun)
{
    UISchemaView& view = showSchema();
    UISchemaCommandSection& target = section(view, slow);
    // The timeout text carries the limit of two seconds as an argument and is formatted here just
    // as the section is expected to show it.
    const QString timedOut = QString::fromStdString(L10n::format("schema.command.timeout", {std::int64_t{2}}));

    // First run: no answer within its two seconds.
    run(target);
    // Nothing has been released, so the output that ends this wait can only come from the timeout.
    // The worker of this run stays blocked in the gate.
    ASSERT_TRUE(handleEventsUntil([&] { return target.output().has_value(); }));
    EXPECT_EQ(*target.output(), timedOut);
    EXPECT_TRUE(target.lastFailed());

    // Second run; pressing again while it runs does nothing.
    run(target);
    EXPECT_TRUE(target.isRunning());
    EXPECT_FALSE(target.output().has_value()) << "a new run clears the output first";
    run(target);
    // Two calls in total: the timed-out one and the second run. Waiting for this ensures that the
    // second call is in the gate before the first is released.
    ASSERT_TRUE(handleEventsUntil([&] { return gate->calls() == 2; }));

    // The first command answers late, while the second still runs.
    gate->releaseNext();
    // Two calls went in and one has returned, so one is left. The gate lets the oldest go first,
    // which makes the returned one the first run's.
    ASSERT_TRUE(handleEventsUntil([&] { return gate->waiting() == 1; }));
    // The worker has left the gate, but its answer may still be on the way to this thread; these
    // rounds give it time to be delivered and dropped.
    for (int round = 0; round < 10; ++round)
        QApplication::processEvents();
    // The second run has its own two seconds, which a slow machine may use up before this point.
    // Both branches rule out "answer 1" as the output.
    if (target.isRunning()) {
        EXPECT_FALSE(target.output().has_value()) << "the late answer is dropped";
        gate->releaseNext();
        ASSERT_TRUE(handleEventsUntil([&] { return target.output().has_value(); }));
        // The gate numbers its answers by call, so this text proves that the output came from the
        // second run.
        EXPECT_EQ(*target.output(), QStringLiteral("answer 2"));
        EXPECT_FALSE(target.lastFailed());
    } else {
        // The second run's own time ran out first on a slow machine: still not the late answer.
        EXPECT_EQ(target.output().value_or(QString()), timedOut);
    }
    // Checked again at the end, as the extra press during the second run could have been queued
    // and started late.
    EXPECT_EQ(gate->calls(), 2);
}

TEST_F(UISchemaPageTest, ACommandThatThrowsComesBackAsAFailureCarryingTheErrorsText)
{
    UISchemaView& view = showSchema();
    UISchemaCommandSection& target = section(view, throws);
    // The text of the thrown error reaches the section unchanged, and the section ends its run
    // instead of waiting for the timeout.
    EXPECT_EQ(runToEnd(target), QStringLiteral("磁盘已满，无法写入"));
    EXPECT_TRUE(target.lastFailed());
}

TEST_F(UISchemaPageTest, TheMessageIsShownWithoutTheBlankLinesAroundIt)
{
    inEachLanguage([&](const std::string&) {
        model.reset();
        UISchemaView& view = showSchema();
        // Blank lines are removed at both ends, while the line break between the two lines stays.
        EXPECT_EQ(runToEnd(section(view, padded)), QStringLiteral("第一行\n第二行"));
        // Fills further sections so that the screenshot shows successful and failed results side
        // by side.
        input(section(view, optionalInput))->setText(QStringLiteral("  word \n"));
        runToEnd(section(view, optionalInput));
        EXPECT_EQ(runToEnd(section(view, throws)), QStringLiteral("磁盘已满，无法写入"));
        saveScreenshot(*view.parentWidget(), "tool-command-result");
    });
}

TEST_F(UISchemaPageTest, ALibraryPluginsSchemaRunsItsCommandsThroughItsLibrary)
{
    PluginManifest sample = manifestFixture("full.json");
    PluginInstallation record =
        test::installLibrary(paths(), sample.id, "static_reply_one", sample.version, "lib/libsample.so");
    // The installed library keeps its files while the record takes the full manifest, whose schema
    // supplies the command section used below.
    record.manifest = sample;
    startModel({record});
    ToolPage& page = showPage(sample.id);
    auto* view = page.findChild<UISchemaView*>();
    ASSERT_NE(view, nullptr);
    UISchemaCommandSection& apply = *view->findChildren<UISchemaCommandSection*>().at(0);
    input(apply)->setText(QStringLiteral("example.local"));

    // Runs the section through its confirmation. The second use depends on a new run clearing the
    // old output; otherwise the wait would end at once with the earlier refusal.
    const auto confirmAndRun = [&] {
        run(apply);
        EXPECT_TRUE(handleEventsUntil([&] { return confirmation(apply) != nullptr; }));
        click(child<QPushButton>(*confirmation(apply), QStringLiteral("schemaCommand.confirm")));
        EXPECT_TRUE(handleEventsUntil([&] { return apply.output().has_value(); }));
        return apply.output().value_or(QString());
    };
    // The high-risk capability it declares is not granted yet: the dispatcher refuses.
    EXPECT_TRUE(confirmAndRun().contains(QStringLiteral("hosts.write")));
    EXPECT_TRUE(apply.lastFailed());

    (void)container().permissions().grant({"network.read", "hosts.write"}, sample.id);
    // Same section and same input as before, so the grant is what makes the difference. "one" is
    // the library's own reply, which shows that the call reached it.
    EXPECT_EQ(confirmAndRun(), QStringLiteral("one"));
    EXPECT_FALSE(apply.lastFailed());
}

TEST_F(UISchemaPageTest, AMessageLongerThanTheRuntimesLimitArrivesCutWithItsNote)
{
    PluginInstallation record = test::installLibrary(paths(), "cn.example.native", "complete");
    // The command is declared in the record's manifest before the load, as the stock record made
    // for this library is not relied on to list it.
    record.manifest.commands = {PluginCommandDeclaration{.id = "huge-message", .description = "huge"}};
    startModel({record});
    ToolPage& page = showPage("cn.example.native");
    UISchemaCommand command;
    command.command = "huge-message";
    // The section stands outside the page's own content and hands its calls to the page, so the
    // message takes the real way through the runtime. `page` is captured by reference and must
    // outlive the section's run.
    UISchemaCommandSection section(command, [&page](const std::string& id, std::vector<std::string> values,
                                                    std::function<void(CommandResult)> done) {
        page.runCommand(id, std::move(values), std::move(done));
    });
    section.show();
    EXPECT_TRUE(runToEnd(section).endsWith(QStringLiteral("…（输出已截断）")));
    // The note at the end alone would not show that anything was removed, so the length is bounded
    // too. The bound counts UTF-16 units and is a loose ceiling, not the runtime's exact limit.
    EXPECT_LT(section.output()->size(), 300000);
}

TEST_F(UISchemaPageTest, AnAutomaticRunHappensOnceAndNeverWithoutItsRequiredInput)
{
    int calls = 0;
    // Answers at once and counts into `calls`, which the three sections below share; the number
    // therefore tells whether any of them ran.
    const UISchemaRunCommand count = [&calls](const std::string&, std::vector<std::string>,
                                              std::function<void(CommandResult)> done) {
        ++calls;
        done(CommandResult::ok("done"));
    };
    UISchemaCommand confirmed;
    confirmed.command = "confirmed";
    confirmed.runOnAppear = true;
    // An empty text is different from no confirmation. Setting it makes the section ask with a
    // blank question, whereas the section `plain` below leaves it unset and runs directly.
    confirmed.confirmation = "";
    UISchemaCommandSection asking(confirmed, count);
    asking.show();
    ASSERT_TRUE(handleEventsUntil([&] { return asking.showsConfirmation(); }));
    EXPECT_TRUE(confirmation(asking)->informativeText().isEmpty()) << "an empty confirmation still asks";
    click(child<QPushButton>(*confirmation(asking), QStringLiteral("schemaCommand.cancel")));
    ASSERT_TRUE(handleEventsUntil([&] { return !asking.showsConfirmation(); }));
    // Hiding and showing the section makes it appear a second time. The automatic run counts as
    // used up even though it was cancelled.
    asking.hide();
    asking.show();
    // There is no event to wait for when nothing should happen, so a fixed number of rounds is
    // handled instead.
    for (int round = 0; round < 10; ++round)
        QApplication::processEvents();
    EXPECT_FALSE(asking.showsConfirmation()) << "not asked again while the section stays";
    EXPECT_EQ(calls, 0);

    UISchemaCommand needsInput;
    needsInput.command = "needs-input";
    needsInput.runOnAppear = true;
    needsInput.input = UISchemaCommandInput{"名称", std::nullopt, true};
    UISchemaCommandSection waiting(needsInput, count);
    waiting.show();
    for (int round = 0; round < 10; ++round)
        QApplication::processEvents();
    // The input is now valid and a click would be allowed, but the chance for the automatic run
    // passed when the section appeared without it.
    input(waiting)->setText(QStringLiteral("typed later"));
    for (int round = 0; round < 10; ++round)
        QApplication::processEvents();
    EXPECT_EQ(calls, 0) << "typing afterwards starts no automatic run";

    UISchemaCommand plain;
    plain.command = "plain";
    plain.runOnAppear = true;
    UISchemaCommandSection automatic(plain, count);
    automatic.show();
    ASSERT_TRUE(handleEventsUntil([&] { return automatic.output().has_value(); }));
    // The counter was still 0 before this section, so 1 means that it ran exactly once and that
    // the two sections above added nothing.
    EXPECT_EQ(calls, 1);
}

TEST_F(UISchemaPageTest, ABlankMessageShowsTheFixedTextOfItsOutcome)
{
    struct Case {
        CommandResult result;
        const char* key;
    };
    // A message of white space counts as blank, so " \n " gives the fixed failure text just as ""
    // gives the fixed text for an empty success.
    for (const Case& entry : {Case{CommandResult::failure(" \n "), "schema.command.failed"},
                              Case{CommandResult::ok(""), "schema.command.empty"}}) {
        UISchemaCommand command;
        command.command = "blank";
        // The runner refers to `entry`, which is valid because the section and its run end within
        // the same round of the loop.
        UISchemaCommandSection blank(command, [&entry](const std::string&, std::vector<std::string>,
                                                       std::function<void(CommandResult)> done) { done(entry.result); });
        blank.show();
        EXPECT_EQ(runToEnd(blank).toStdString(), L10n::string(entry.key));
        // The fixed text replaces the message but must not change the outcome: a blank failure is
        // still marked as failed, and a blank success is not.
        EXPECT_EQ(blank.lastFailed(), !entry.result.success);
    }
}

} // namespace
} // namespace tessra::test
