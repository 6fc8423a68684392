#pragma once

#include <exception>

namespace tessra {

/// A request the application manager refuses; `what()` is the text shown to the user.
class AppManagerError final : public std::exception {
public:
    enum class Kind {
        /// The application came with a system package: only the package manager removes it.
        installedByPackageManager,
    };

    explicit AppManagerError(Kind kind) noexcept
        : m_kind(kind)
    {
    }

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    [[nodiscard]] const char* what() const noexcept override;
    /// The same text in English, for a window shown in English.
    [[nodiscard]] const char* englishText() const noexcept;

private:
    Kind m_kind;
};

} // namespace tessra
