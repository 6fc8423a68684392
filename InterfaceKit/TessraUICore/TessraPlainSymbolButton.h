#pragma once

#include "InterfaceKit/TessraUICore/TessraTextTone.h"

#include <QAbstractButton>

namespace tessra {

/// A bare symbol that acts as a button (a toast's or banner's close button):
/// no glass, secondary colour, dimmer while pressed, never takes keyboard focus.
class TessraPlainSymbolButton final : public QAbstractButton {
    Q_OBJECT

public:
    TessraPlainSymbolButton(const QString& systemName, int pixelSize, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemName;
    int m_pixelSize = 0;
};

} // namespace tessra
