#pragma once

#include <QString>
#include <QWidget>

namespace tessra {

/// The signed-in user's initial in white on a purple-to-blue disc, with a faint white
/// rim and a purple glow.
class AccountAvatar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSide = 54;

    explicit AccountAvatar(const QString& initial, QWidget* parent = nullptr);

    [[nodiscard]] const QString& initial() const noexcept { return m_initial; }
    [[nodiscard]] QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initial;
};

} // namespace tessra
