/*
 * Formats times through ICU in a given language, and finds the language a plug-in's texts are
 * shown in, which can serve as that argument.
 */
#include "Tessra/Pages/Common/PageDates.h"

#include "Platform/PreferredLanguages.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace tessra::PageDates {

QString abbreviatedDateShortTime(std::chrono::system_clock::time_point time, const std::string& language)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(language, status);
    // A tag that ICU rejects sets a failure status instead of throwing; the root locale then still
    // gives a readable date.
    if (U_FAILURE(status))
        locale = icu::Locale::getRoot();
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, locale));
    if (!format)
        return {};
    // ICU's UDate counts milliseconds since the Unix epoch.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    icu::UnicodeString text;
    format->format(static_cast<UDate>(milliseconds), text);
    // Both sides hold UTF-16, so the units are copied as they are; the length is passed because
    // the buffer need not end in a null.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

std::string pluginTextLanguage(const std::string& pluginID)
{
    // Taking the front relies on the list holding at least one language.
    return PluginLocalizationStore::shared().candidateLanguages(pluginID, PreferredLanguages::current()).front();
}

} // namespace tessra::PageDates
