#pragma once

#include <QWidget>

namespace tessra {

/// The program's own icon (the application's window icon) in a `side` × `side` square;
/// an empty square when the program has none.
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
