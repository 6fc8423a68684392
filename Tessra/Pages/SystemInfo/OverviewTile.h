#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tessra {

class TessraText;
class UsageBar;

/// One figure of the overview card: a symbol and title in the tint, the value, a detail
/// line and a usage bar (or a 4-pixel space without a fraction). A tile with an action
/// runs it on a click anywhere in its rectangle and shows its help text.
class OverviewTile final : public QWidget {
    Q_OBJECT

public:
    struct Content {
        QString symbol;
        QColor tint;
        QString title;
        QString value;
        QString detail;
        std::optional<double> fraction;
        std::function<void()> action;
        QString help;
    };

    explicit OverviewTile(Content content, QWidget* parent = nullptr);

    [[nodiscard]] TessraText* valueLabel() const noexcept { return m_value; }
    [[nodiscard]] TessraText* detailLabel() const noexcept { return m_detail; }
    /// The usage bar, null without a fraction.
    [[nodiscard]] UsageBar* bar() const noexcept { return m_bar; }
    [[nodiscard]] const QString& symbol() const noexcept { return m_symbol; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_symbol;
    std::function<void()> m_action;
    TessraText* m_value = nullptr;
    TessraText* m_detail = nullptr;
    UsageBar* m_bar = nullptr;
    bool m_pressed = false;
};

} // namespace tessra
