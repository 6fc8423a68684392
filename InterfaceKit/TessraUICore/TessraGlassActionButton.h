#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassControl.h"

#include <QColor>

#include <optional>

namespace tessra {

/// A symbol and a title, 28 high; on its own glass capsule when `surface` is set,
/// a bare label otherwise (for toolbars that are already on glass).
class TessraGlassActionButton final : public TessraGlassControl {
    Q_OBJECT

public:
    static constexpr int kHeight = 28;

    TessraGlassActionButton(const QString& title, const QString& systemImage, std::optional<QColor> tint, bool surface,
                            QWidget* parent = nullptr);

    [[nodiscard]] bool hasSurface() const noexcept { return m_surface; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemImage;
    std::optional<QColor> m_tint;
    bool m_surface = true;
};

} // namespace tessra
