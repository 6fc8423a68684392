#pragma once

#include "InterfaceKit/TessraUICore/TessraColorScheme.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace tessra {

/// A flat rounded box behind a section of a plug-in page: one colour of the scheme at
/// a low opacity, with padded content.
class TintedPanel final : public QWidget {
    Q_OBJECT

public:
    using ColorOfScheme = std::function<QColor(TessraColorScheme)>;

    TintedPanel(ColorOfScheme color, qreal opacity, qreal cornerRadius, int padding, QWidget* parent = nullptr);

    /// The layout the content goes into.
    [[nodiscard]] QVBoxLayout* body() const noexcept { return m_body; }
    /// The fill as it is painted in the current scheme.
    [[nodiscard]] QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorOfScheme m_color;
    qreal m_opacity = 0;
    qreal m_cornerRadius = 0;
    QVBoxLayout* const m_body;
};

} // namespace tessra
