#pragma once

#include <QWidget>

class QHBoxLayout;

namespace tessra {

class TessraText;

/// The strip along the bottom of a page: one line of status text (and any
/// other content) on the material, with a divider along its top edge.
class TessraStatusBar final : public QWidget {
    Q_OBJECT

public:
    explicit TessraStatusBar(QWidget* parent = nullptr);

    [[nodiscard]] QHBoxLayout* body() const noexcept { return m_body; }
    /// The status text, one line, elided when it does not fit; hidden while empty, so a
    /// bar of other content lays it out alone.
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* const m_body;
    TessraText* const m_text;
};

} // namespace tessra
