#include "tools/osascript/ScriptParser.h"

#include "tools/osascript/ScriptSyntaxError.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

namespace osascript {
namespace {

struct Token {
    enum class Kind { word, string, symbol };
    Kind kind = Kind::word;
    std::string text; ///< words lower-cased; strings with escapes resolved
};

std::string lowercase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

/// The string literal starting at `line[at]` (the opening quote); moves `at` past it.
std::string readStringLiteral(std::string_view line, std::size_t& at)
{
    std::string text;
    for (++at; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            ++at;
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++at == line.size())
            break;
        switch (line[at]) {
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        default: throw ScriptSyntaxError(std::string("Unknown escape \\") + line[at] + " in a string.");
        }
    }
    throw ScriptSyntaxError("Expected \"\"\" but found end of line.");
}

std::vector<Token> tokenize(std::string_view line)
{
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++at;
        } else if (line.substr(at, 2) == "--") {
            break;
        } else if (c == '"') {
            tokens.push_back({Token::Kind::string, readStringLiteral(line, at)});
        } else if (c == '&' || c == '(' || c == ')') {
            tokens.push_back({Token::Kind::symbol, std::string(1, c)});
            ++at;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            const std::size_t start = at;
            while (at < line.size() && (std::isalnum(static_cast<unsigned char>(line[at])) || line[at] == '_'))
                ++at;
            tokens.push_back({Token::Kind::word, lowercase(line.substr(start, at - start))});
        } else {
            throw ScriptSyntaxError(std::string("Unknown token: ") + c);
        }
    }
    return tokens;
}

/// Reads the tokens of one line from the front.
class LineReader final {
public:
    LineReader(std::vector<Token> tokens, bool argumentsBound)
        : m_tokens(std::move(tokens))
        , m_argumentsBound(argumentsBound)
    {
    }

    [[nodiscard]] bool atEnd() const noexcept { return m_next == m_tokens.size(); }

    /// True, consuming them, when the next tokens are exactly these words.
    bool takeWords(std::initializer_list<std::string_view> words)
    {
        std::size_t at = m_next;
        for (const std::string_view word : words) {
            if (at == m_tokens.size() || m_tokens[at].kind != Token::Kind::word || m_tokens[at].text != word)
                return false;
            ++at;
        }
        m_next = at;
        return true;
    }

    bool takeSymbol(char symbol)
    {
        if (atEnd() || m_tokens[m_next].kind != Token::Kind::symbol || m_tokens[m_next].text[0] != symbol)
            return false;
        ++m_next;
        return true;
    }

    std::optional<std::string> takeString()
    {
        if (atEnd() || m_tokens[m_next].kind != Token::Kind::string)
            return std::nullopt;
        return m_tokens[m_next++].text;
    }

    void expectEnd() const
    {
        if (!atEnd())
            throw ScriptSyntaxError("Expected end of line but found \"" + m_tokens[m_next].text + "\".");
    }

    /// expression := term ("&" term)*
    std::vector<Script::Part> expression()
    {
        std::vector<Script::Part> parts = term();
        while (takeSymbol('&')) {
            auto more = term();
            parts.insert(parts.end(), more.begin(), more.end());
        }
        return parts;
    }

private:
    /// term := literal | "quoted form of" operand | "(" expression ")"
    std::vector<Script::Part> term()
    {
        if (auto literal = takeString())
            return {Script::Part {Script::Part::Source::literal, std::move(*literal), 0, false}};
        if (takeWords({"quoted", "form", "of"})) {
            Script::Part part = operand();
            part.shellQuoted = true;
            return {part};
        }
        if (takeSymbol('(')) {
            auto parts = expression();
            if (!takeSymbol(')'))
                throw ScriptSyntaxError("Expected \")\".");
            return parts;
        }
        throw ScriptSyntaxError("Expected a string, \"quoted form of\" or \"(\".");
    }

    /// operand := literal | "(" literal ")" | "(" "item" N "of" "argv" ")"
    Script::Part operand()
    {
        if (auto literal = takeString())
            return {Script::Part::Source::literal, std::move(*literal), 0, false};
        if (!takeSymbol('('))
            throw ScriptSyntaxError("Expected a string or \"(item N of argv)\" after \"quoted form of\".");
        Script::Part part;
        if (auto literal = takeString()) {
            part = {Script::Part::Source::literal, std::move(*literal), 0, false};
        } else if (takeWords({"item"})) {
            part = {Script::Part::Source::argument, {}, itemNumber(), false};
            if (!takeWords({"of", "argv"}))
                throw ScriptSyntaxError("Expected \"of argv\".");
            if (!m_argumentsBound)
                throw ScriptSyntaxError("The variable argv is not defined.");
        } else {
            throw ScriptSyntaxError("Expected a string or \"item N of argv\".");
        }
        if (!takeSymbol(')'))
            throw ScriptSyntaxError("Expected \")\".");
        return part;
    }

    std::size_t itemNumber()
    {
        std::size_t number = 0;
        if (!atEnd() && m_tokens[m_next].kind == Token::Kind::word) {
            const std::string& text = m_tokens[m_next].text;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (error == std::errc() && end == text.data() + text.size() && number > 0) {
                ++m_next;
                return number;
            }
        }
        throw ScriptSyntaxError("Expected a positive item number.");
    }

    std::vector<Token> m_tokens;
    std::size_t m_next = 0;
    bool m_argumentsBound = false;
};

/// The lines of every -e, split at line breaks, without those that hold nothing.
std::vector<std::vector<Token>> tokenizedLines(const std::vector<std::string>& lines)
{
    std::vector<std::vector<Token>> result;
    for (const std::string& text : lines) {
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = text.find_first_of("\r\n", start);
            const std::string_view line = std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
            auto tokens = tokenize(line);
            if (!tokens.empty())
                result.push_back(std::move(tokens));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    return result;
}

/// An open block while lines are read: the handler or a try.
struct OpenBlock {
    enum class Kind { handler, tryBody, tryOnError };
    Kind kind = Kind::handler;
    Script::Statement* statement = nullptr; ///< the try; null for the handler
};

} // namespace

Script parseScript(const std::vector<std::string>& lines)
{
    Script script;
    auto tokenized = tokenizedLines(lines);
    bool argumentsBound = false;
    bool inHandler = false;
    std::size_t first = 0;
    if (!tokenized.empty()) {
        LineReader reader(tokenized.front(), false);
        if (reader.takeWords({"on", "run"})) {
            argumentsBound = reader.takeWords({"argv"});
            reader.expectEnd();
            inHandler = true;
            first = 1;
        }
    }
    // Where statements go: the innermost open block's list.
    std::vector<std::vector<Script::Statement>*> targets {&script.statements};
    std::vector<OpenBlock> blocks;
    if (inHandler)
        blocks.push_back({OpenBlock::Kind::handler, nullptr});
    bool handlerClosed = false;
    for (std::size_t index = first; index < tokenized.size(); ++index) {
        if (handlerClosed)
            throw ScriptSyntaxError("Expected end of script but found more after \"end run\".");
        LineReader line(tokenized[index], argumentsBound);
        if (line.takeWords({"try"})) {
            line.expectEnd();
            Script::Statement& statement = targets.back()->emplace_back();
            statement.kind = Script::Statement::Kind::tryBlock;
            blocks.push_back({OpenBlock::Kind::tryBody, &statement});
            targets.push_back(&statement.body);
        } else if (line.takeWords({"on", "error"})) {
            line.expectEnd();
            if (blocks.empty() || blocks.back().kind != OpenBlock::Kind::tryBody)
                throw ScriptSyntaxError("\"on error\" outside a try block.");
            blocks.back().kind = OpenBlock::Kind::tryOnError;
            targets.back() = &blocks.back().statement->onError;
        } else if (line.takeWords({"end"})) {
            const bool inTry = !blocks.empty() && blocks.back().kind != OpenBlock::Kind::handler;
            if (inTry && (line.atEnd() || line.takeWords({"try"}))) {
                blocks.pop_back();
                targets.pop_back();
            } else if (!inTry && !blocks.empty() && (line.atEnd() || line.takeWords({"run"}))) {
                blocks.pop_back();
                handlerClosed = true;
            } else {
                throw ScriptSyntaxError("Unexpected \"end\".");
            }
            line.expectEnd();
        } else if (line.takeWords({"do", "shell", "script"})) {
            Script::Statement& statement = targets.back()->emplace_back();
            statement.command = line.expression();
            statement.withAdministratorPrivileges = line.takeWords({"with", "administrator", "privileges"});
            line.expectEnd();
        } else if (line.takeWords({"tell", "application"})) {
            const auto application = line.takeString();
            if (!application || *application != "Finder" || !line.takeWords({"to", "empty", "trash"}))
                throw ScriptSyntaxError("Only tell application \"Finder\" to empty trash is understood.");
            line.expectEnd();
            targets.back()->emplace_back().kind = Script::Statement::Kind::emptyTrash;
        } else {
            throw ScriptSyntaxError("A statement of this kind is not understood.");
        }
    }
    if (!blocks.empty())
        throw ScriptSyntaxError(blocks.back().kind == OpenBlock::Kind::handler ? "Expected \"end run\"." : "Expected \"end try\".");
    return script;
}

} // namespace osascript
