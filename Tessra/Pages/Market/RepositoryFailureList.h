#pragma once

#include "TessraCore/Repository/RepositoryFailure.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace tessra {

/// One line per enabled repository whose catalogue failed: its name and why, in the
/// window's language. Hidden while every repository answers.
class RepositoryFailureList final : public QWidget {
    Q_OBJECT

public:
    explicit RepositoryFailureList(QWidget* parent = nullptr);

    void setFailures(const std::vector<RepositoryFailure>& failures);
    /// The texts shown, in order.
    [[nodiscard]] QStringList lines() const;

private:
    QVBoxLayout* const m_lines;
};

} // namespace tessra
