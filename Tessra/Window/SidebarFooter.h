#pragma once

#include <QAbstractButton>

class QWidget;

namespace tessra {

class TessraProgressSpinner;
class TessraText;

/// The sidebar's footer: the program's version and build, the plug-in API version, an
/// orange dot while a newer release is known and a small spinner while a check runs.
/// One click target; the sidebar decides what a click does.
class SidebarFooter final : public QAbstractButton {
    Q_OBJECT

public:
    explicit SidebarFooter(QWidget* parent = nullptr);

    /// Shows the program-update state: the dot, the spinner and the tooltip.
    void setUpdateState(bool updateAvailable, bool checking);
    [[nodiscard]] bool showsUpdateDot() const;
    [[nodiscard]] bool showsSpinner() const;
    /// The two texts, read again (after a change of language).
    void retranslate();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TessraText* const m_version;
    QWidget* const m_dot;
    TessraProgressSpinner* const m_spinner;
    TessraText* const m_pluginAPI;
    bool m_updateAvailable = false;
};

} // namespace tessra
