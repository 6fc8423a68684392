#pragma once

#include "InterfaceKit/TessraUICore/TessraColorScheme.h"

#include <QObject>

class QPalette;
class QWidget;

namespace tessra {

/// The one colour scheme of the kit's views. The programs set it from the
/// palette; tests set it directly. Main thread only.
class TessraAppearance final : public QObject {
    Q_OBJECT

public:
    [[nodiscard]] static TessraAppearance& shared();

    [[nodiscard]] TessraColorScheme scheme() const noexcept { return m_scheme; }
    /// Emits schemeChanged when the value changes.
    void setScheme(TessraColorScheme scheme);

    /// Dark when the palette's window colour is less than half light.
    [[nodiscard]] static TessraColorScheme schemeOf(const QPalette& palette);
    /// Sets the scheme from the application palette.
    void followApplicationPalette();

    /// Repaints `widget` whenever the scheme changes (for as long as the widget lives).
    static void repaintOnChange(QWidget* widget);

signals:
    void schemeChanged();

private:
    TessraAppearance() = default;

    TessraColorScheme m_scheme = TessraColorScheme::light;
};

} // namespace tessra
