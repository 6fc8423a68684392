#include "Tessra/Shell/FirstPaintReport.h"

#include "Tessra/Shell/AfterFirstPaint.h"

#include <cstdio>
#include <cstdlib>

namespace tessra::FirstPaintReport {

void installIfRequested(QWidget& window)
{
    const char* value = std::getenv(kEnvironmentVariable);
    if (value == nullptr || *value == '\0')
        return;
    AfterFirstPaint::run(window, [] {
        std::fputs("first paint\n", stdout);
        std::fflush(stdout);
    });
}

} // namespace tessra::FirstPaintReport
