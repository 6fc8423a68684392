#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"

namespace tessra {

class TessraLinkButton;
class TessraText;

/// Tells the user that a plug-in failed while running: a warning symbol, the
/// heading, the error's message (selectable) and a link to the plug-in's logs,
/// on glass tinted orange. The heading and the link are host texts.
class PerceivedErrorCard final : public TessraGlassPanel {
    Q_OBJECT

public:
    /// The host string keys of the heading and the link.
    static constexpr const char* kHeadingKey = "插件运行异常";
    static constexpr const char* kShowLogsKey = "查看日志";

    explicit PerceivedErrorCard(const QString& message, QWidget* parent = nullptr);

    [[nodiscard]] TessraText* heading() const noexcept { return m_heading; }
    [[nodiscard]] TessraText* message() const noexcept { return m_message; }
    [[nodiscard]] TessraLinkButton* showLogsButton() const noexcept { return m_showLogs; }

signals:
    void showLogsRequested();

private:
    void applyTint();

    TessraText* const m_heading;
    TessraText* const m_message;
    TessraLinkButton* const m_showLogs;
};

} // namespace tessra
