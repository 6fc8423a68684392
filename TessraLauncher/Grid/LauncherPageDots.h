#pragma once

#include <QRectF>
#include <QWidget>

#include <vector>

namespace tessra {

class LauncherView;

/// The row of page dots under the grid: one capsule per page, wider for the current one;
/// a click on a dot turns to its page. Main thread.
class LauncherPageDots final : public QWidget {
    Q_OBJECT

public:
    static constexpr double kHeight = 8;
    static constexpr double kCurrentWidth = 20;
    static constexpr double kSpacing = 10;
    static constexpr int kTurnMilliseconds = 180;

    LauncherPageDots(LauncherView& view, QWidget* parent);

    /// Every page's dot in this widget, in page order.
    [[nodiscard]] std::vector<QRectF> dotRects() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    LauncherView& m_view;
};

} // namespace tessra
