#pragma once

#include <exception>
#include <optional>
#include <utility>

namespace tessra {

/// What background work ended with: its value, or the error it threw.
template <class T>
class AsyncResult final {
public:
    [[nodiscard]] static AsyncResult success(T value) { return AsyncResult(std::move(value), nullptr); }
    [[nodiscard]] static AsyncResult failure(std::exception_ptr error) { return AsyncResult(std::nullopt, std::move(error)); }

    [[nodiscard]] bool hasValue() const noexcept { return m_value.has_value(); }
    /// The value; rethrows the work's error when there is none.
    [[nodiscard]] T& value()
    {
        if (m_error)
            std::rethrow_exception(m_error);
        return *m_value;
    }
    [[nodiscard]] std::exception_ptr error() const noexcept { return m_error; }

private:
    AsyncResult(std::optional<T> value, std::exception_ptr error)
        : m_value(std::move(value))
        , m_error(std::move(error))
    {
    }

    std::optional<T> m_value;
    std::exception_ptr m_error;
};

/// The end of work that gives no value: success, or the error it threw.
template <>
class AsyncResult<void> final {
public:
    [[nodiscard]] static AsyncResult success() { return AsyncResult(nullptr); }
    [[nodiscard]] static AsyncResult failure(std::exception_ptr error) { return AsyncResult(std::move(error)); }

    [[nodiscard]] bool hasValue() const noexcept { return !m_error; }
    /// Rethrows the work's error, if any.
    void value() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
    }
    [[nodiscard]] std::exception_ptr error() const noexcept { return m_error; }

private:
    explicit AsyncResult(std::exception_ptr error)
        : m_error(std::move(error))
    {
    }

    std::exception_ptr m_error;
};

} // namespace tessra
