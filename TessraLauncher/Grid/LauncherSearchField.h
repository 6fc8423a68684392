#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace tessra {

class LauncherView;

/// The contents of the launcher's search capsule: the search symbol, a frameless text
/// field bound to the model's query (every edit writes it), the placeholder behind it while
/// the query is empty, and the clear button while it is not. Return launches the first
/// item the filters leave. The field has no other key handling. Main thread.
class LauncherSearchField final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSpacing = 10;

    LauncherSearchField(LauncherView& view, QWidget* parent);

    [[nodiscard]] QLineEdit& input() const noexcept { return *m_input; }
    /// Launches the first of the filtered items; nothing when there is none.
    void submitSearch();
    void clearSearch();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showQuery();
    void applyColors();

    LauncherView& m_view;
    QLineEdit* const m_input;
    QLabel* const m_placeholder;
    QToolButton* const m_clear;
};

} // namespace tessra
