#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"

#include <QVBoxLayout>

namespace tessra {

/// A tinted, non-interactive glass panel around padded content: a note set apart from the page.
class TessraCallout final : public TessraGlassPanel {
    Q_OBJECT

public:
    TessraCallout(std::optional<QColor> tint, qreal cornerRadius, int padding, QWidget* parent = nullptr)
        : TessraGlassPanel(cornerRadius, std::move(tint), false, parent)
    {
        body()->setContentsMargins(padding, padding, padding, padding);
    }
};

} // namespace tessra
