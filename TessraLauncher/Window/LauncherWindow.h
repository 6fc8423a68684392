#pragma once

#include <QPixmap>
#include <QWidget>

namespace tessra {

/// The launcher's one top-level window: frameless, above other windows, filling a screen,
/// hosting the launcher view. While it fades and scales in or out, or while the content's
/// own scale is not 1, it paints a snapshot of its content at the transition's opacity and
/// at both scales about the centre over the view, since a window's own opacity does
/// nothing without a compositor and a widget tree cannot be scaled.
class LauncherWindow final : public QWidget {
    Q_OBJECT

public:
    explicit LauncherWindow(QWidget* content);

    [[nodiscard]] QWidget* content() const noexcept { return m_content; }

    /// Starts painting the content's snapshot at `opacity` and `scale`.
    void beginTransition();
    void setTransition(double opacity, double scale);
    /// Paints the live content again.
    void endTransition();
    [[nodiscard]] bool isInTransition() const noexcept { return m_inTransition; }
    [[nodiscard]] double transitionOpacity() const noexcept { return m_opacity; }
    [[nodiscard]] double transitionScale() const noexcept { return m_scale; }
    /// The content's own scale, drawn over any transition; a rise (a new show) takes a
    /// fresh snapshot.
    void setContentScale(double scale);
    [[nodiscard]] double contentScale() const noexcept { return m_contentScale; }
    /// Whether the snapshot is painted over the live content.
    [[nodiscard]] bool paintsSnapshot() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class TransitionLayer;

    void showLayer(bool freshSnapshot);
    void hideLayerWhenDone();

    QWidget* const m_content;
    TransitionLayer* const m_layer;
    QPixmap m_snapshot;
    bool m_inTransition = false;
    double m_opacity = 1;
    double m_scale = 1;
    double m_contentScale = 1;
};

} // namespace tessra
