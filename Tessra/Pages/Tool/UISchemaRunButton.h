#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassControl.h"

#include <QColor>

namespace tessra {

class TessraProgressSpinner;

/// The filled run button of a command section: a play symbol and its title, or a
/// spinner and the running title while the command runs.
class UISchemaRunButton final : public TessraGlassControl {
    Q_OBJECT

public:
    static constexpr int kMinimumWidth = 72;

    /// `danger` fills it red, else in the accent colour.
    explicit UISchemaRunButton(bool danger, QWidget* parent = nullptr);

    void setRunning(bool running);
    [[nodiscard]] bool isRunning() const noexcept { return m_running; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] QColor fill() const;
    [[nodiscard]] int contentWidth() const;

    bool m_danger = false;
    bool m_running = false;
    TessraProgressSpinner* const m_spinner;
};

} // namespace tessra
