/*
 * Keeps at most one current toast and a single-shot timer that ends it. Showing and dismissing
 * both change the stored toast first and then emit the signal, so a listener that reads the toast
 * sees the new state.
 */
#include "InterfaceKit/TessraUI/TessraToastCenter.h"

#include <cmath>

namespace tessra {

TessraToastCenter::TessraToastCenter(QObject* parent) : QObject(parent)
{
    m_dismissTimer.setObjectName(QStringLiteral("dismissTimer"));
    m_dismissTimer.setParent(this);
    m_dismissTimer.setSingleShot(true);
    m_dismissTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_dismissTimer, &QTimer::timeout, this, &TessraToastCenter::dismiss);
}

std::chrono::milliseconds TessraToastCenter::displayTime(double seconds) noexcept
{
    const double shortest = double(kShortestDuration.count());
    const double longest = double(kLongestDuration.count());
    const double requested = seconds * 1000.0;
    // NaN compares false with everything: it takes the shortest time.
    if (!(requested >= shortest))
        return kShortestDuration;
    // Infinity must be caught before llround, which has no defined result for it. For example,
    // 0.05 s gives 200 ms, 2.5 s gives 2500 ms and 100000 s gives 24 hours.
    if (requested >= longest)
        return kLongestDuration;
    return std::chrono::milliseconds(std::llround(requested));
}

void TessraToastCenter::show(const QString& text, TessraToast::Style style, double seconds)
{
    m_dismissTimer.stop();
    m_toast.emplace(text, style);
    m_dismissTimer.start(displayTime(seconds));
    emit toastChanged();
}

void TessraToastCenter::dismiss()
{
    m_dismissTimer.stop();
    // Returning here keeps a repeated dismissal from emitting a second change signal.
    if (!m_toast)
        return;
    m_toast.reset();
    emit toastChanged();
}

} // namespace tessra
