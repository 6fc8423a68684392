#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassControl.h"

namespace tessra {

/// A button drawn as a link: the title in the accent colour, no background.
class TessraLinkButton final : public TessraGlassControl {
    Q_OBJECT

public:
    explicit TessraLinkButton(const QString& title, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    [[nodiscard]] bool hitButton(const QPoint& position) const override { return rect().contains(position); }
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tessra
