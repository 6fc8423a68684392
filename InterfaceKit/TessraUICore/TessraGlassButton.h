#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassControl.h"

#include <QColor>
#include <QKeySequence>

#include <optional>

namespace tessra {

/// A text button on a glass capsule; the tint colours its text and glass.
/// Without a shortcut no key triggers it.
class TessraGlassButton final : public TessraGlassControl {
    Q_OBJECT

public:
    TessraGlassButton(const QString& title, std::optional<QColor> tint, std::optional<QKeySequence> shortcut,
                      QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_tint;
};

} // namespace tessra
