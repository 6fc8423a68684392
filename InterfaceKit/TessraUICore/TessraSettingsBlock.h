#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tessra {

/// One block of a settings card: a row and its hints, spanning the card's width.
class TessraSettingsBlock final : public QWidget {
    Q_OBJECT

public:
    explicit TessraSettingsBlock(QWidget* parent = nullptr);

    void add(QWidget* content);
    [[nodiscard]] QVBoxLayout* body() const noexcept { return m_body; }

private:
    QVBoxLayout* const m_body;
};

} // namespace tessra
