#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassControl.h"

namespace tessra {

/// A round symbol-only button of `size` × `size` on untinted glass, with a
/// light hover fill while enabled and `help` as its tooltip and accessible name.
/// Made checkable (`setCheckable`), it is a toggle: while checked, its glass takes
/// the accent colour and its symbol is drawn in it.
class TessraGlassIconButton final : public TessraGlassControl {
    Q_OBJECT

public:
    TessraGlassIconButton(const QString& icon, const QString& help, int size, QWidget* parent = nullptr);

    /// The symbol's side: 0.44 of the button's.
    [[nodiscard]] qreal symbolSize() const noexcept { return 0.44 * m_size; }
    [[nodiscard]] QSize sizeHint() const override { return {m_size, m_size}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    int m_size = 0;
};

} // namespace tessra
