#include "Tessra/Shortcut/LaunchpadKeyInterceptor.h"

#include "Platform/Qt/X11KeyGrabber.h"
#include "Platform/SystemLog.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <utility>

namespace tessra {
namespace {

constexpr auto kTapThreadName = "Tessra.LaunchpadKeyTap";

} // namespace

LaunchpadKeyInterceptor::LaunchpadKeyInterceptor(std::function<void()> onTrigger)
    : m_onTrigger(std::move(onTrigger))
{
}

LaunchpadKeyInterceptor::~LaunchpadKeyInterceptor()
{
    stop();
}

bool LaunchpadKeyInterceptor::start()
{
    if (m_tap)
        return true;
    // The server sends a grabbed press and, since the keyboard stays grabbed until then,
    // its release to us alone: no bookkeeping of swallowed releases is needed.
    m_tap = X11KeyGrabber::connect(kTapThreadName, [this](const X11KeyGrabber::KeyEvent& event) {
        if (event.pressed && event.combination && m_onTrigger)
            m_onTrigger();
    });
    if (!m_tap || !grabKeys()) {
        m_tap.reset();
        return false;
    }
    writeSystemLog("Tessra: F4 事件监听已启动");
    return true;
}

bool LaunchpadKeyInterceptor::grabKeys()
{
    using Grabber = X11KeyGrabber;
    if (!m_tap->grab({XK_F4, Grabber::noModifiers}) || !m_tap->grab({XK_F4, Grabber::shift}))
        return false;
    // Not every keyboard has a Launchpad key, and a desktop may keep it for itself.
    if (m_tap->hasKey(XF86XK_LaunchB)) {
        static_cast<void>(m_tap->grab({XF86XK_LaunchB, Grabber::noModifiers}));
        static_cast<void>(m_tap->grab({XF86XK_LaunchB, Grabber::shift}));
    }
    return true;
}

void LaunchpadKeyInterceptor::stop()
{
    m_tap.reset();
}

} // namespace tessra
