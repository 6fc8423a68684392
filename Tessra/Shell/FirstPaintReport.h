#pragma once

#include <QObject>

class QWidget;

namespace tessra {

/// When TESSRA_REPORT_FIRST_PAINT is set, prints "first paint" on standard output once the
/// first paint of a window has been drawn and flushed, for start-up measurements. Main thread.
class FirstPaintReport final : public QObject {
public:
    /// The environment variable that asks for the report.
    static constexpr const char* kEnvironmentVariable = "TESSRA_REPORT_FIRST_PAINT";

    /// Watches `window` (which owns the watcher) when the report was asked for.
    static void installIfRequested(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstPaintReport(QWidget& window);
};

} // namespace tessra
