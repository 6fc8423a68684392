#include "tools/osascript/ScriptRunner.h"

#include "tools/osascript/ScriptError.h"
#include "tools/osascript/TrashEmptier.h"

#include "Platform/Files/Trash.h"
#include "Platform/ToolRunner.h"
#include "TessraCore/Foundation/UnicodeText.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <string_view>

namespace osascript {
namespace {

constexpr int kUserCanceled = -128;
constexpr int kCannotGetItem = -1728;
/// pkexec's status when its prompt was dismissed.
constexpr int kPkexecDismissed = 126;

/// The text as one word for /bin/sh: single quotes, each inner one written '\''.
std::string shellQuoted(std::string_view text)
{
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

enum class AdministratorRoute { direct, pkexec, cancel };

AdministratorRoute administratorRoute()
{
    const char* mode = std::getenv("TESSRA_STANDIN_ADMIN");
    const std::string_view value = mode != nullptr ? mode : "";
    if (value == "cancel")
        return AdministratorRoute::cancel;
    if (value == "direct" || ::geteuid() == 0)
        return AdministratorRoute::direct;
    return AdministratorRoute::pkexec;
}

std::string withoutTrailingLineBreaks(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

std::optional<std::string> ScriptRunner::run(const Script& script)
{
    m_result.reset();
    runStatements(script.statements);
    return m_result;
}

void ScriptRunner::runStatements(const std::vector<Script::Statement>& statements)
{
    for (const Script::Statement& statement : statements)
        runStatement(statement);
}

void ScriptRunner::runStatement(const Script::Statement& statement)
{
    switch (statement.kind) {
    case Script::Statement::Kind::shellScript:
        runShellScript(statement);
        return;
    case Script::Statement::Kind::emptyTrash: {
        const auto failures = TrashEmptier::empty(tessra::Trash::homeTrashDirectory());
        m_result.reset();
        if (failures.empty())
            return;
        std::string text;
        for (const std::string& failure : failures)
            text += (text.empty() ? "" : "\n") + ("无法清空废纸篓：" + failure);
        throw ScriptError(text);
    }
    case Script::Statement::Kind::tryBlock:
        try {
            runStatements(statement.body);
        } catch (const ScriptError&) {
            runStatements(statement.onError);
        }
        return;
    }
}

std::string ScriptRunner::commandText(const std::vector<Script::Part>& parts) const
{
    std::string text;
    for (const Script::Part& part : parts) {
        std::string piece = part.text;
        if (part.source == Script::Part::Source::argument) {
            if (part.item > m_arguments.size())
                throw ScriptError::execution("Can’t get item " + std::to_string(part.item) + " of argv.", kCannotGetItem);
            piece = m_arguments[part.item - 1];
        }
        text += part.shellQuoted ? shellQuoted(piece) : piece;
    }
    return text;
}

void ScriptRunner::runShellScript(const Script::Statement& statement)
{
    const std::string command = commandText(statement.command);
    std::string program = "/bin/sh";
    std::vector<std::string> arguments {"-c", command};
    if (statement.withAdministratorPrivileges) {
        switch (administratorRoute()) {
        case AdministratorRoute::cancel:
            throw ScriptError::execution("User canceled.", kUserCanceled);
        case AdministratorRoute::pkexec:
            arguments.insert(arguments.begin(), program);
            program = "/usr/bin/pkexec";
            break;
        case AdministratorRoute::direct:
            break;
        }
    }
    tessra::ToolRunner::Result result;
    try {
        result = tessra::ToolRunner().run(program, arguments);
    } catch (const std::exception& failure) {
        throw ScriptError::execution(failure.what(), 1);
    }
    if (result.status == 0) {
        m_result = withoutTrailingLineBreaks(std::move(result.standardOutput));
        return;
    }
    if (program == "/usr/bin/pkexec" && result.status == kPkexecDismissed)
        throw ScriptError::execution("User canceled.", kUserCanceled);
    std::string message(tessra::trimmedWhitespace(result.standardError));
    if (message.empty())
        message = "The command exited with a non-zero status.";
    throw ScriptError::execution(message, result.status);
}

} // namespace osascript
