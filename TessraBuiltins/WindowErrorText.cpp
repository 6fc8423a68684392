#include "TessraBuiltins/WindowErrorText.h"

#include "Platform/Http/HttpError.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraCore/Account/DeviceLoginError.h"
#include "TessraCore/Foundation/ErrorDescription.h"
#include "TessraCore/Foundation/HostStringTables.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/TessraError.h"

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <string_view>
#include <vector>

namespace tessra {
namespace {

constexpr std::string_view kChineseLanguage = "zh-Hans";
constexpr std::string_view kErrorKeyPrefix = "error.";
// Texts services make for their callers that are not errors (an update's reasons).
constexpr std::string_view kServiceTextKeyPrefix = "serviceText.";
constexpr std::string_view kHostSuffixKey = "error.http.withHost";
// Texts nest (an update's failure quotes the error that made it roll back); deeper
// texts are shown as they stand.
constexpr int kNestingLimit = 3;

/// One Chinese text of the host table as a pattern: its literal parts must match, its
/// placeholders ("%@", "%1$@") take any text, which is translated in turn.
struct TextPattern {
    std::string key;
    std::regex expression;
    std::vector<std::size_t> positions; ///< the argument number of each capture, from 0
    std::size_t argumentCount = 0;
    std::size_t literalLength = 0;
};

struct TextPatterns {
    std::map<std::string, std::string, std::less<>> exact; ///< Chinese text → key, for texts without placeholders
    std::vector<TextPattern> patterns;                   ///< most literal text first
};

void appendEscaped(std::string& expression, std::string_view literal)
{
    static constexpr std::string_view special = R"(\^$.|?*+()[]{}/)";
    for (const char character : literal) {
        if (special.find(character) != std::string_view::npos)
            expression += '\\';
        expression += character;
    }
}

std::optional<TextPattern> makePattern(const std::string& key, std::string_view text)
{
    TextPattern pattern{.key = key, .expression = {}, .positions = {}};
    std::string expression;
    std::size_t start = 0;
    std::size_t sequential = 0;
    while (start < text.size()) {
        const std::size_t percent = text.find('%', start);
        const std::string_view literal = text.substr(start, percent == std::string_view::npos ? std::string_view::npos
                                                                                             : percent - start);
        appendEscaped(expression, literal);
        pattern.literalLength += literal.size();
        if (percent == std::string_view::npos)
            break;
        std::size_t cursor = percent + 1;
        std::size_t number = 0;
        while (cursor < text.size() && text[cursor] >= '0' && text[cursor] <= '9')
            number = number * 10 + static_cast<std::size_t>(text[cursor++] - '0');
        if (number > 0 && cursor < text.size() && text[cursor] == '$')
            ++cursor;
        else if (number > 0)
            return std::nullopt;
        if (cursor >= text.size() || text[cursor] != '@')
            return std::nullopt;
        const std::size_t position = number > 0 ? number - 1 : sequential++;
        pattern.positions.push_back(position);
        pattern.argumentCount = std::max(pattern.argumentCount, position + 1);
        expression += R"(([\s\S]*?))";
        start = cursor + 1;
    }
    pattern.expression = std::regex(expression, std::regex::ECMAScript | std::regex::optimize);
    return pattern;
}

/// The Chinese error and service texts of the host table, decoded once.
const TextPatterns& textPatterns()
{
    static const TextPatterns decoded = [] {
        TextPatterns result;
        for (const auto& table : HostStringTables::embedded()) {
            if (table.language != kChineseLanguage)
                continue;
            const auto texts = JSONCoding::decode<std::map<std::string, std::string>>(table.json);
            for (const auto& [key, text] : texts) {
                const bool shown = key.starts_with(kErrorKeyPrefix) || key.starts_with(kServiceTextKeyPrefix);
                if (!shown || key == kHostSuffixKey)
                    continue;
                if (text.find('%') == std::string::npos)
                    result.exact.emplace(text, key);
                else if (auto pattern = makePattern(key, text))
                    result.patterns.push_back(std::move(*pattern));
            }
        }
        std::ranges::stable_sort(result.patterns, std::ranges::greater{}, &TextPattern::literalLength);
        return result;
    }();
    return decoded;
}

/// `text` (a Chinese text of the host) in the window's language; a text the host table
/// does not hold stays as it is.
std::string translated(const std::string& text, int depth = kNestingLimit)
{
    if (depth <= 0 || text.empty())
        return text;
    const auto& known = textPatterns();
    if (const auto exact = known.exact.find(text); exact != known.exact.end())
        return L10n::string(exact->second);
    for (const auto& pattern : known.patterns) {
        std::smatch match;
        if (!std::regex_match(text, match, pattern.expression))
            continue;
        std::vector<SafeFormat::Argument> arguments(pattern.argumentCount, SafeFormat::Argument(std::string()));
        for (std::size_t capture = 0; capture < pattern.positions.size(); ++capture)
            arguments[pattern.positions[capture]] = translated(match[capture + 1].str(), depth - 1);
        return L10n::format(pattern.key, arguments);
    }
    // A network failure quoted in another text: "无法连接服务器（host）".
    static constexpr std::string_view open = "（";
    static constexpr std::string_view close = "）";
    const std::size_t bracket = text.rfind(open);
    if (bracket != std::string::npos && text.ends_with(close)) {
        const auto head = known.exact.find(std::string_view(text).substr(0, bracket));
        if (head != known.exact.end() && head->second.starts_with("error.http.")) {
            const std::size_t hostStart = bracket + open.size();
            return L10n::format(kHostSuffixKey, {L10n::string(head->second),
                                                 text.substr(hostStart, text.size() - close.size() - hostStart)});
        }
    }
    return text;
}

std::string_view caseName(TessraError::Case errorCase)
{
    using Case = TessraError::Case;
    switch (errorCase) {
    case Case::invalidManifest: return "invalidManifest";
    case Case::incompatible: return "incompatible";
    case Case::verificationFailed: return "verificationFailed";
    case Case::packageRejected: return "packageRejected";
    case Case::notInstalled: return "notInstalled";
    case Case::alreadyInstalled: return "alreadyInstalled";
    case Case::pluginDisabled: return "pluginDisabled";
    case Case::permissionDenied: return "permissionDenied";
    case Case::repositoryUnavailable: return "repositoryUnavailable";
    case Case::versionNotFound: return "versionNotFound";
    case Case::runtimeUnavailable: return "runtimeUnavailable";
    case Case::operationFailed: return "operationFailed";
    case Case::cancelled: return "cancelled";
    }
    return "operationFailed";
}

std::string_view caseName(MultiAppError::Case errorCase)
{
    using Case = MultiAppError::Case;
    switch (errorCase) {
    case Case::invalidArguments: return "invalidArguments";
    case Case::notFound: return "notFound";
    case Case::incompatible: return "incompatible";
    case Case::permissionDenied: return "permissionDenied";
    case Case::signingFailed: return "signingFailed";
    case Case::backupFailed: return "backupFailed";
    case Case::updateFailed: return "updateFailed";
    case Case::rollbackFailed: return "rollbackFailed";
    case Case::taskRunning: return "taskRunning";
    case Case::confirmationRequired: return "confirmationRequired";
    case Case::operationFailed: return "operationFailed";
    case Case::cancelled: return "cancelled";
    }
    return "operationFailed";
}

std::string_view kindName(HttpError::Kind kind)
{
    using Kind = HttpError::Kind;
    switch (kind) {
    case Kind::invalidRequest: return "invalidRequest";
    case Kind::unsupportedAddress: return "unsupportedAddress";
    case Kind::cannotFindHost: return "cannotFindHost";
    case Kind::cannotConnect: return "cannotConnect";
    case Kind::timedOut: return "timedOut";
    case Kind::connectionLost: return "connectionLost";
    case Kind::secureConnectionFailed: return "secureConnectionFailed";
    case Kind::tooManyRedirects: return "tooManyRedirects";
    case Kind::redirectRefused: return "redirectRefused";
    case Kind::cannotDecodeContent: return "cannotDecodeContent";
    case Kind::badResponse: return "badResponse";
    case Kind::cancelled: return "cancelled";
    case Kind::failed: return "failed";
    }
    return "failed";
}

std::string_view caseName(DeviceLoginError::Case errorCase)
{
    using Case = DeviceLoginError::Case;
    switch (errorCase) {
    case Case::authorizationPending: return "authorizationPending";
    case Case::accessDenied: return "accessDenied";
    case Case::slowDown: return "slowDown";
    case Case::expired: return "expired";
    case Case::failed: break;
    }
    return {};
}

std::string key(std::string_view area, std::string_view name)
{
    return std::string(kErrorKeyPrefix) + std::string(area) + "." + std::string(name);
}

std::string englishText(const TessraError& error)
{
    const std::string textKey = key("tessra", caseName(error.errorCase()));
    switch (error.errorCase()) {
    case TessraError::Case::cancelled: return L10n::string(textKey);
    case TessraError::Case::permissionDenied: {
        std::string capabilities;
        for (const auto& capability : error.capabilities())
            capabilities += (capabilities.empty() ? "" : ", ") + capability;
        return L10n::format(textKey, {capabilities});
    }
    default: return L10n::format(textKey, {translated(error.message())});
    }
}

std::string englishText(const HttpError& error)
{
    const std::string kindText = L10n::string(key("http", kindName(error.kind())));
    return error.host().empty() ? kindText : L10n::format(kHostSuffixKey, {kindText, error.host()});
}

std::string englishText(const MultiAppError& error)
{
    const std::string textKey = key("multiApp", caseName(error.errorCase()));
    if (error.errorCase() == MultiAppError::Case::cancelled)
        return L10n::string(textKey);
    return L10n::format(textKey, {translated(error.message())});
}

std::string englishText(const DeviceLoginError& error)
{
    if (error.errorCase() == DeviceLoginError::Case::failed)
        return translated(error.errorDescription());
    return L10n::string(key("deviceLogin", caseName(error.errorCase())));
}

std::string englishText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TessraError& failure) {
        return englishText(failure);
    } catch (const HttpError& failure) {
        return englishText(failure);
    } catch (const MultiAppError& failure) {
        return englishText(failure);
    } catch (const DeviceLoginError& failure) {
        return englishText(failure);
    } catch (const std::exception& failure) {
        // The storage cleaner's and the security fix's errors carry their text alone, as
        // do the file-system and JSON errors, whose texts are English already.
        return translated(failure.what());
    } catch (...) {
        return L10n::string("error.unknown");
    }
}

} // namespace

std::string describeForWindow(std::exception_ptr error) noexcept
{
    if (!error)
        return {};
    try {
        if (L10n::language() == kChineseLanguage)
            return describe(error);
        return englishText(error);
    } catch (...) {
        // The table or the pattern could not be read (or memory ran out): the log's text.
        return describe(error);
    }
}

std::string textForWindow(const std::string& text) noexcept
{
    try {
        if (L10n::language() == kChineseLanguage)
            return text;
        return translated(text);
    } catch (...) {
        return text;
    }
}

} // namespace tessra
