#pragma once

#include "InterfaceKit/TessraUICore/TessraColorScheme.h"
#include "InterfaceKit/TessraUICore/TessraGlassControl.h"
#include "TessraCore/Host/NavigationEntry.h"

#include <QByteArray>
#include <QPixmap>

#include <optional>

namespace tessra {

/// One tool of the home page: a glass tile with the plug-in's icon, its title and its
/// group, and a chevron; pressing it opens the plug-in's page. The whole tile is the
/// button.
class HomeToolTile final : public TessraGlassControl {
    Q_OBJECT

public:
    static constexpr int kIconSize = 64;

    /// `symbol` is drawn while there is no icon image.
    HomeToolTile(const NavigationEntry& entry, const std::optional<QByteArray>& iconData, QString symbol,
                 QWidget* parent = nullptr);

    [[nodiscard]] const std::string& pluginID() const noexcept { return m_pluginID; }
    /// The symbol the icon falls back to.
    [[nodiscard]] const QString& fallbackSymbol() const noexcept { return m_symbol; }
    /// Shows other icon bytes; the bytes shown already are not decoded again.
    void setIconData(const std::optional<QByteArray>& iconData);

protected:
    [[nodiscard]] bool hitButton(const QPoint& position) const override { return rect().contains(position); }
    [[nodiscard]] QPainterPath outline(const QRectF& rect) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QWidget* makeIcon();
    /// The glass of a tile at rest, drawn once per size, pixel ratio and scheme.
    [[nodiscard]] static QPixmap restingPanel(QSize size, qreal ratio, TessraColorScheme scheme);

    std::string m_pluginID;
    QString m_symbol;
    std::optional<QByteArray> m_iconData;
    QWidget* m_icon = nullptr;
};

} // namespace tessra
