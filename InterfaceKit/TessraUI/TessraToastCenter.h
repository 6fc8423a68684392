#pragma once

#include "InterfaceKit/TessraUI/TessraToast.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

namespace tessra {

/// Holds the toast a window or page shows and hides it when its time is up.
/// One timer serves every toast, so showing a new toast restarts it and an
/// older toast's time can never hide a newer one. Main thread only.
class TessraToastCenter final : public QObject {
    Q_OBJECT

public:
    /// A toast is shown for at least this long.
    static constexpr std::chrono::milliseconds kShortestDuration{200};
    /// And at most this long: a longer or infinite duration is held to it.
    static constexpr std::chrono::milliseconds kLongestDuration{std::chrono::hours(24)};

    explicit TessraToastCenter(QObject* parent = nullptr);

    /// The toast on screen, if any.
    [[nodiscard]] const std::optional<TessraToast>& toast() const noexcept { return m_toast; }

    /// Shows a new toast in place of any current one, for `seconds`.
    void show(const QString& text, TessraToast::Style style, double seconds);
    void success(const QString& text, double seconds) { show(text, TessraToast::Style::success, seconds); }
    void info(const QString& text, double seconds) { show(text, TessraToast::Style::info, seconds); }
    void warning(const QString& text, double seconds) { show(text, TessraToast::Style::warning, seconds); }
    void error(const QString& text, double seconds) { show(text, TessraToast::Style::error, seconds); }

    /// Hides the current toast now and stops its timer; nothing happens when none is shown.
    void dismiss();

    /// How long a toast asked to show for `seconds` stays: at least the shortest
    /// duration (also for 0, negative and NaN), at most the longest.
    [[nodiscard]] static std::chrono::milliseconds displayTime(double seconds) noexcept;

signals:
    /// The toast changed: a new one is shown, or it was hidden.
    void toastChanged();

private:
    std::optional<TessraToast> m_toast;
    QTimer m_dismissTimer;
};

} // namespace tessra
