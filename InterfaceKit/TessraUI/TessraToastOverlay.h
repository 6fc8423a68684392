#pragma once

#include "InterfaceKit/TessraUI/TessraToastEdge.h"

#include <QObject>
#include <QPointer>

class QGraphicsOpacityEffect;
class QParallelAnimationGroup;
class QWidget;

namespace tessra {

class TessraToastCenter;
class TessraToastView;

/// Lays a center's toast over a page, centred at one edge, 14 from it and at
/// least 20 from the sides; it slides in from that edge and fades, and slides
/// out again when the toast is hidden. Owned by the page.
class TessraToastOverlay final : public QObject {
    Q_OBJECT

public:
    static constexpr int kEdgeInset = 14;
    static constexpr int kSideInset = 20;

    TessraToastOverlay(TessraToastCenter* center, QWidget* page, TessraToastEdge edge);

    /// The toast's view while one is shown (or still leaving); null otherwise.
    [[nodiscard]] TessraToastView* view() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrent();
    void hideCurrent();
    [[nodiscard]] QRect restingGeometry() const;
    [[nodiscard]] QPoint outsidePosition(const QRect& resting) const;
    void animate(QPoint from, QPoint to, qreal fromOpacity, qreal toOpacity, bool entering);

    QPointer<TessraToastCenter> m_center;
    QWidget* const m_page;
    const TessraToastEdge m_edge;
    QPointer<QWidget> m_host;
    QPointer<TessraToastView> m_view;
    QPointer<QGraphicsOpacityEffect> m_fade;
    QPointer<QParallelAnimationGroup> m_animation;
};

} // namespace tessra
