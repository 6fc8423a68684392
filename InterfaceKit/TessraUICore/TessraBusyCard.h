#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"

namespace tessra {

/// A spinning indicator and a text on a glass card, while work is under way.
class TessraBusyCard final : public TessraGlassPanel {
    Q_OBJECT

public:
    explicit TessraBusyCard(const QString& text, QWidget* parent = nullptr);
};

} // namespace tessra
