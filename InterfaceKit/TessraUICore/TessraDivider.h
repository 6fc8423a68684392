#pragma once

#include <QWidget>

namespace tessra {

/// A one-pixel horizontal line in the scheme's separator colour.
class TessraDivider final : public QWidget {
    Q_OBJECT

public:
    explicit TessraDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tessra
