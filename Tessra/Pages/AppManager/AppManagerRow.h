#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"
#include "TessraBuiltins/AppManager/ManagedApplication.h"

#include <QPixmap>

#include <cstdint>
#include <functional>
#include <optional>

class QAbstractButton;
class QGraphicsOpacityEffect;
class QLabel;
class QVariantAnimation;

namespace tessra {

class TessraText;

/// The card of one application: its icon, its name on one line and a sub-line of version
/// and size, on interactive glass. While the pointer is over it, a capsule of four round
/// buttons (open, show in the file manager, details, move to the Trash) fades in at its
/// trailing edge; a click anywhere else on the card asks for the details.
class AppManagerRow final : public TessraGlassPanel {
    Q_OBJECT

public:
    static constexpr int kIconSize = 44;
    static constexpr int kHeight = kIconSize + 2 * 12;

    struct Actions {
        std::function<void()> onOpen;
        std::function<void()> onReveal;
        std::function<void()> onDetail;
        std::function<void()> onTrash;
    };

    explicit AppManagerRow(QWidget* parent = nullptr);

    /// Shows `app` with `size` (none: still being measured) and `icon`; the actions act on it.
    void setContent(const ManagedApplication& app, std::optional<std::int64_t> size, const QPixmap& icon,
                    Actions actions);
    /// Shows a new size only.
    void setSize(std::optional<std::int64_t> size);
    void setIcon(const QPixmap& icon);

    [[nodiscard]] const ManagedApplication& app() const noexcept { return m_app; }
    [[nodiscard]] bool isHovered() const noexcept { return m_hovered; }
    /// The hover buttons, in order: open, reveal, detail, trash.
    [[nodiscard]] QWidget* actionCapsule() const noexcept { return m_capsule; }
    [[nodiscard]] QString subLine() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovered(bool hovered);
    void placeCapsule();
    [[nodiscard]] QAbstractButton* makeButton(const QString& symbol, const char* helpKey, bool destructive,
                                              std::function<void()> Actions::*action);

    ManagedApplication m_app;
    std::optional<std::int64_t> m_size;
    Actions m_actions;
    bool m_hovered = false;
    bool m_pressed = false;
    QLabel* const m_icon;
    TessraText* m_name = nullptr;
    TessraText* m_sub = nullptr;
    QWidget* m_capsule = nullptr;
    QGraphicsOpacityEffect* m_capsuleOpacity = nullptr;
    QVariantAnimation* m_fade = nullptr;
};

} // namespace tessra
