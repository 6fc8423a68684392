/*
 * Turns keys, stored strings and dates into QString for display. Keyed texts are looked up under
 * the multi-app plug-in's id, service texts go through textForWindow, and dates are formatted by
 * ICU.
 */
#include "Tessra/Pages/MultiApp/MultiAppText.h"

#include "TessraBuiltins/Catalog/MultiAppPlugin.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppDate.h"
#include "TessraBuiltins/WindowErrorText.h"
#include "TessraCore/Foundation/Localization.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Package/PluginText.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <chrono>
#include <memory>

namespace tessra::MultiAppText {

QString string(std::string_view key)
{
    return QString::fromStdString(PluginText::string(key, MultiAppPlugin::pluginID));
}

QString format(std::string_view key, const std::vector<SafeFormat::Argument>& arguments)
{
    return QString::fromStdString(PluginText::format(key, MultiAppPlugin::pluginID, arguments));
}

QString plain(const std::string& text)
{
    return QString::fromStdString(text);
}

QString serviceText(const std::string& text)
{
    return QString::fromStdString(textForWindow(text));
}

// Falls back in two steps: a language tag that ICU cannot read gives the English format, and a
// formatter that cannot be made gives the date's own text. The first candidate language is used,
// so the list must not be empty.
QString date(const MultiAppDate& date)
{
    // The language the page's texts come in, so the date never mixes with another.
    const std::string language = PluginLocalizationStore::shared()
                                     .candidateLanguages(MultiAppPlugin::pluginID, Localization::preferredLanguages())
                                     .front();
    // ICU functions do nothing when handed a status that already holds an error, so it must start
    // as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(language, status);
    std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort,
                                                U_SUCCESS(status) ? locale : icu::Locale::getEnglish()));
    if (!formatter)
        return QString::fromStdString(date.text());
    // UDate is a count of milliseconds since the start of 1970; the cast drops finer parts, so
    // 1999 microseconds become 1.
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time().time_since_epoch()).count();
    icu::UnicodeString text;
    formatter->format(static_cast<UDate>(milliseconds), text);
    std::string utf8;
    text.toUTF8String(utf8);
    return QString::fromStdString(utf8);
}

} // namespace tessra::MultiAppText
