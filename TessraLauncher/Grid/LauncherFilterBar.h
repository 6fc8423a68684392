#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace tessra {

class LauncherModel;

/// The launcher's row of filter chips: all, instances, system, PlayCover (while an item is
/// one or its filter is selected) and, in category mode, one chip per category. One centred
/// row when the chips fit, else a row that scrolls sideways (no scroll bars) with room at
/// both ends. A click selects the chip's filter. The chips take no focus. Main thread.
class LauncherFilterBar final : public QWidget {
    Q_OBJECT

public:
    static constexpr double kChipSpacing = 10;
    static constexpr double kChipHeight = 30;
    static constexpr double kChipPadding = 16;
    static constexpr double kChipTextSize = 13;
    static constexpr double kScrollPadding = 40;

    struct Chip {
        QString title;
        std::string filter;
    };

    LauncherFilterBar(LauncherModel& model, QWidget* parent);

    /// The chips in their order.
    [[nodiscard]] std::vector<Chip> chips() const;
    /// Chip rectangles in this widget, in the order of `chips()`.
    [[nodiscard]] std::vector<QRectF> chipRects() const;
    /// Whether the chips overflow the width and the row scrolls.
    [[nodiscard]] bool scrolls() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] double rowWidth(const std::vector<Chip>& chips) const;
    void scrollBy(double delta);

    LauncherModel& m_model;
    double m_scroll = 0;
    int m_hovered = -1;
};

} // namespace tessra
