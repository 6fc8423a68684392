#pragma once

#include <QString>

#include <chrono>
#include <string>

/// Dates as the pages show them, in the language of the page's texts.
namespace tessra::PageDates {

/// `time` in the local time zone as an abbreviated date and a short time ("Dec 29, 2026,
/// 9:05 PM", "2026年12月29日 21:05"), in `language` (a language tag such as "zh-Hans"
/// or "en"; an unknown one falls back to the root locale).
[[nodiscard]] QString abbreviatedDateShortTime(std::chrono::system_clock::time_point time,
                                               const std::string& language);

/// The language the plug-in's texts are shown in now: the first of its tables that
/// matches the user's preferred languages, else "en".
[[nodiscard]] std::string pluginTextLanguage(const std::string& pluginID);

} // namespace tessra::PageDates
