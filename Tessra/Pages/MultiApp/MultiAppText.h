#pragma once

#include "TessraCore/Foundation/SafeFormat.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace tessra {

class MultiAppDate;

/// The multi-app page's texts: keys of the multi-app plug-in's tables, and what the
/// store holds, as the page and its tabs show them.
namespace MultiAppText {

/// The text of a key of the multi-app plug-in's table.
[[nodiscard]] QString string(std::string_view key);
/// A key's text filled with `arguments` (counts as integers).
[[nodiscard]] QString format(std::string_view key, const std::vector<SafeFormat::Argument>& arguments);
/// UTF-8 text from the store (a name, an identifier, a path), unchanged; shown as plain text.
[[nodiscard]] QString plain(const std::string& text);
/// A Chinese text the multi-app service made (an update's reason, an analysis's check or
/// warning) in the windows' language; a text the host tables do not know stays as it is.
[[nodiscard]] QString serviceText(const std::string& text);
/// `date` as an abbreviated date and a shortened time in the language of the page's
/// texts, in the local time zone: "2026年12月29日 19:31", "Dec 29, 2026, 7:31 PM".
[[nodiscard]] QString date(const MultiAppDate& date);

} // namespace MultiAppText

} // namespace tessra
