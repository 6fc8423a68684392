#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"

#include <QVBoxLayout>

namespace tessra {

/// Content padded by `padding` on every side on a rounded glass panel.
class TessraCard final : public TessraGlassPanel {
    Q_OBJECT

public:
    TessraCard(int padding, qreal cornerRadius, std::optional<QColor> tint, bool interactive, QWidget* parent = nullptr)
        : TessraGlassPanel(cornerRadius, std::move(tint), interactive, parent)
    {
        body()->setContentsMargins(padding, padding, padding, padding);
    }
};

} // namespace tessra
