#pragma once

#include "InterfaceKit/TessraUICore/TessraColorScheme.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace tessra {

/// One system symbol, drawn in a colour that may follow the scheme, centred in a square.
class TessraSymbolView final : public QWidget {
    Q_OBJECT

public:
    using ColorOfScheme = std::function<QColor(TessraColorScheme)>;

    TessraSymbolView(const QString& systemName, int pixelSize, ColorOfScheme color, QWidget* parent = nullptr);

    [[nodiscard]] const QString& systemName() const noexcept { return m_systemName; }
    void setSystemName(const QString& systemName);
    void setColor(ColorOfScheme color);
    /// The symbol's side in pixels (the widget is at least that large).
    [[nodiscard]] int pixelSize() const noexcept { return m_pixelSize; }
    /// Whether the icon theme has this symbol.
    [[nodiscard]] bool hasSymbol() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemName;
    int m_pixelSize = 0;
    ColorOfScheme m_color;
};

} // namespace tessra
