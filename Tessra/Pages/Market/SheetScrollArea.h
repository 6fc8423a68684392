#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace tessra {

/// The part of a sheet that scrolls when the sheet would not fit its screen: as high as
/// its content at the sheet's width, never higher than the height it is given, so the
/// sheet's buttons below it always show.
class SheetScrollArea final : public QScrollArea {
    Q_OBJECT

public:
    /// An empty body, laid out at `width` with `spacing` between its rows.
    SheetScrollArea(int width, int spacing, QWidget* parent = nullptr);

    /// The layout the sheet puts its rows in.
    [[nodiscard]] QVBoxLayout* body() const noexcept { return m_body; }

    /// The most a sheet over `parent` may be high: its screen's available height.
    [[nodiscard]] static int heightLimit(const QWidget* parent);

    /// Holds the area to its content's height at its width, at most `maximumHeight`.
    void fitHeight(int maximumHeight);

private:
    const int m_width;
    QVBoxLayout* const m_body;
};

} // namespace tessra
