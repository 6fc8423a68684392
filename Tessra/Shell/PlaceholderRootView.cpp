#include "Tessra/Shell/PlaceholderRootView.h"

#include "Tessra/Shell/PendingDeepLink.h"
#include "TessraCore/Foundation/NotificationCenter.h"

#include <utility>


namespace tessra {

PlaceholderRootView::PlaceholderRootView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("rootView"));
    // Posted from the main queue, so the handler runs on the main thread; the observer
    // dies with this view.
    m_deepLinkObserver = NotificationCenter::defaultCenter().addObserver(
        std::string(PendingDeepLink::kNotification), [this](const Notification&) { takePendingDeepLink(); });
}

void PlaceholderRootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_started, true))
        return;
    takePendingDeepLink();
}

void PlaceholderRootView::takePendingDeepLink()
{
    if (auto pluginID = PendingDeepLink::take())
        m_lastDeepLinkPluginID = std::move(pluginID);
}

} // namespace tessra
