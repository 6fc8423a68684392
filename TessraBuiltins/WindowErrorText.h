#pragma once

#include <exception>
#include <string>

namespace tessra {

/// The text of an error in the language of the program's windows: under zh-Hans exactly the
/// Chinese text of `describe`, under en an English text of the same meaning and arguments.
/// Toasts, banners and error lines of both programs' windows show this; the log keeps `describe`.
[[nodiscard]] std::string describeForWindow(std::exception_ptr error) noexcept;

} // namespace tessra
