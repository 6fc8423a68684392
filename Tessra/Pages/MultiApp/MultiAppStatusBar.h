#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppDate.h"

#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace tessra {

class StatusPill;
class TessraText;

/// The multi-app page's strip along its bottom: the counts of the stored lists as
/// pills, the running operation's message with a spinner, the last scan's date and the
/// note that instances are shared with the launcher.
class MultiAppStatusBar final : public QWidget {
    Q_OBJECT

public:
    /// What the bar shows; the counts are those of the lists as stored.
    struct Content {
        int applications = 0;
        int instances = 0;
        int updates = 0;
        std::optional<QString> busyMessage;
        std::optional<MultiAppDate> lastScan;
        friend bool operator==(const Content&, const Content&) = default;
    };

    explicit MultiAppStatusBar(QWidget* parent = nullptr);

    void setContent(const Content& content);
    [[nodiscard]] const Content& content() const noexcept { return m_content; }

private:
    void rebuildPills();

    QHBoxLayout* const m_pills;
    QWidget* const m_busy;
    TessraText* const m_busyMessage;
    TessraText* const m_lastScan;
    Content m_content;
};

} // namespace tessra
