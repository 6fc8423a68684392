#pragma once

class QWidget;

/// When TESSRA_REPORT_FIRST_PAINT is set, prints "first paint" on standard output once the
/// first paint of a window has been drawn and flushed, for start-up measurements. Main thread.
namespace tessra::FirstPaintReport {

/// The environment variable that asks for the report.
inline constexpr const char* kEnvironmentVariable = "TESSRA_REPORT_FIRST_PAINT";

/// Watches `window` when the report was asked for.
void installIfRequested(QWidget& window);

} // namespace tessra::FirstPaintReport
