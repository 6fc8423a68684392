#pragma once

#include <QWidget>

namespace tessra {

/// The program's own icon (the application's window icon) in a `side` × `side` square.
/// Without an icon it stays hidden, so the texts beside it start at the margin instead
/// of after an empty square.
class ApplicationIconView final : public QWidget {
    Q_OBJECT

public:
    explicit ApplicationIconView(int side, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_side = 0;
};

} // namespace tessra
