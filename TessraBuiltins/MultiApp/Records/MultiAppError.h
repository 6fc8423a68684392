#pragma once

#include <exception>
#include <string>

namespace tessra {

/// The error of the multi-app service: a case with its message, shown as the case's
/// Chinese prefix followed by the message ("用户取消" alone for `cancelled`).
class MultiAppError final : public std::exception {
public:
    enum class Case {
        invalidArguments,
        notFound,
        incompatible,
        permissionDenied,
        signingFailed,
        backupFailed,
        updateFailed,
        rollbackFailed,
        taskRunning,
        confirmationRequired,
        operationFailed,
        cancelled,
    };

    MultiAppError(Case errorCase, std::string message);

    static MultiAppError invalidArguments(std::string message) { return {Case::invalidArguments, std::move(message)}; }
    static MultiAppError notFound(std::string message) { return {Case::notFound, std::move(message)}; }
    static MultiAppError incompatible(std::string message) { return {Case::incompatible, std::move(message)}; }
    static MultiAppError permissionDenied(std::string message) { return {Case::permissionDenied, std::move(message)}; }
    static MultiAppError signingFailed(std::string message) { return {Case::signingFailed, std::move(message)}; }
    static MultiAppError backupFailed(std::string message) { return {Case::backupFailed, std::move(message)}; }
    static MultiAppError updateFailed(std::string message) { return {Case::updateFailed, std::move(message)}; }
    static MultiAppError rollbackFailed(std::string message) { return {Case::rollbackFailed, std::move(message)}; }
    static MultiAppError taskRunning(std::string message) { return {Case::taskRunning, std::move(message)}; }
    static MultiAppError confirmationRequired(std::string message)
    {
        return {Case::confirmationRequired, std::move(message)};
    }
    static MultiAppError operationFailed(std::string message) { return {Case::operationFailed, std::move(message)}; }
    static MultiAppError cancelled(std::string message = {}) { return {Case::cancelled, std::move(message)}; }

    [[nodiscard]] Case errorCase() const noexcept { return m_case; }
    [[nodiscard]] const std::string& message() const noexcept { return m_message; }

    /// The user-facing text: the case's prefix plus the message.
    [[nodiscard]] const std::string& errorDescription() const noexcept { return m_description; }
    [[nodiscard]] const char* what() const noexcept override { return m_description.c_str(); }

    friend bool operator==(const MultiAppError& a, const MultiAppError& b) noexcept
    {
        return a.m_case == b.m_case && a.m_message == b.m_message;
    }

private:
    Case m_case;
    std::string m_message;
    std::string m_description;
};

} // namespace tessra
