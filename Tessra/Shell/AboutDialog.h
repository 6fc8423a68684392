#pragma once

#include <QDialog>

namespace tessra {

/// The program's About panel: its icon, name and version.
class AboutDialog final : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

} // namespace tessra
