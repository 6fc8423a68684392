#pragma once

#include <exception>
#include <string>

namespace tessra {

/// The text of an error in the language of the program's windows: under zh-Hans exactly the
/// Chinese text of `describe`, under en an English text of the same meaning and arguments.
/// Toasts, banners and error lines of both programs' windows show this; the log keeps `describe`.
[[nodiscard]] std::string describeForWindow(std::exception_ptr error) noexcept;

/// A Chinese text a service made for its callers (an update's reasons, say) in the language of
/// the windows: under en the host table's text of the same meaning and arguments, else (and for
/// a text the table does not hold) `text` as it stands. The records keep the Chinese text.
[[nodiscard]] std::string textForWindow(const std::string& text) noexcept;

} // namespace tessra
