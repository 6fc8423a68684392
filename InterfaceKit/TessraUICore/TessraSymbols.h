#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QPainter;

/// System symbol names mapped to freedesktop icon-theme names. The symbols
/// come from the icon theme (Adwaita unless the desktop names another).
namespace tessra::TessraSymbols {

/// The theme names that stand for `systemName`, best first; empty for a symbol not in the table.
[[nodiscard]] QStringList themeNames(const QString& systemName);
/// Every system name in the table.
[[nodiscard]] QStringList systemNames();

/// Makes the icon themes findable (also offscreen) and selects Adwaita when the
/// platform names no theme of its own; the first look-up does this by itself.
void installIconTheme();

/// The symbol's icon; null when neither the table nor the theme knows it.
[[nodiscard]] QIcon icon(const QString& systemName);

/// The symbol drawn in `color`, `pixelSize` logical pixels square at `devicePixelRatio`;
/// a null pixmap when the symbol is unknown.
[[nodiscard]] QPixmap pixmap(const QString& systemName, int pixelSize, const QColor& color, qreal devicePixelRatio);

/// Draws the symbol centred in `area`; draws nothing for an unknown symbol.
void paint(QPainter& painter, const QRectF& area, const QString& systemName, int pixelSize, const QColor& color,
           qreal devicePixelRatio);

} // namespace tessra::TessraSymbols
