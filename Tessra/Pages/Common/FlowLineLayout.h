#pragma once

#include <QLayout>
#include <QList>

namespace tessra {

/// Items side by side at their preferred widths, left to right, wrapping onto a new
/// line where the next item no longer fits; each line is as high as its highest item,
/// with the items centred in it. An item wider than the whole line gets the line's
/// width (a name elides only when it alone does not fit), so status pills after a long
/// name move below it instead of squeezing it or being cut. Lines given more height than
/// they need stand centred in it.
class FlowLineLayout final : public QLayout {
    Q_OBJECT

public:
    FlowLineLayout(int horizontalSpacing, int lineSpacing, QWidget* parent = nullptr);
    ~FlowLineLayout() override;

    /// The number of lines the items take in `width`.
    [[nodiscard]] int lineCount(int width) const;
    /// The number of lines of the last layout pass.
    [[nodiscard]] int lineCount() const noexcept { return m_lines; }

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override { return static_cast<int>(m_items.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    [[nodiscard]] QLayoutItem* takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

signals:
    /// The items moved onto more or fewer lines (after a resize or a change of an item).
    void lineCountChanged(int lines);

private:
    struct Arrangement {
        int height = 0;
        int lines = 0;
    };
    /// Lays the items out in `rect` (only measures when `apply` is false).
    Arrangement arrange(const QRect& rect, bool apply) const;

    const int m_lineSpacing;
    QList<QLayoutItem*> m_items;
    int m_lines = 1;
};

} // namespace tessra
