#pragma once

#include "TessraCore/Foundation/NotificationObserver.h"

#include <QWidget>

#include <optional>
#include <string>

namespace tessra {

/// The main window's content until its pages exist: it takes the pending plug-in link
/// when first shown and whenever the deep-link notification arrives, as the pages will.
class PlaceholderRootView final : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderRootView(QWidget* parent = nullptr);

    /// The plug-in id of the last link taken.
    [[nodiscard]] const std::optional<std::string>& lastDeepLinkPluginID() const noexcept { return m_lastDeepLinkPluginID; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void takePendingDeepLink();

    NotificationObserver m_deepLinkObserver;
    std::optional<std::string> m_lastDeepLinkPluginID;
    bool m_started = false;
};

} // namespace tessra
