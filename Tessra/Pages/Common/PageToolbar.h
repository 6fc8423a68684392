#pragma once

#include "Tessra/Pages/Common/PageRules.h"

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace tessra {

class TessraText;

/// The toolbar row at the top of a page: the page's title at the leading edge, then
/// the page's leading controls, flexible space, and its trailing controls (search,
/// refresh, layout switches). Every page builds and owns its own row; the window
/// has no toolbar of its own.
class PageToolbar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 52;
    /// The title starts where the page's content does.
    static constexpr int kHorizontalInset = PageRules::kPagePadding;

    explicit PageToolbar(const QString& title, QWidget* parent = nullptr);

    /// The toolbar a page puts its controls in: `given` (the tool page's own row) when there
    /// is one, else a new one at the top of `column`, owned by the column's widget.
    [[nodiscard]] static PageToolbar* givenOrAdded(PageToolbar* given, QVBoxLayout& column);

    void setTitle(const QString& title);
    [[nodiscard]] QString title() const;
    /// Adds a control after the title (and after earlier leading controls).
    void addLeading(QWidget* control);
    /// Adds a control at the trailing end, after earlier trailing controls.
    void addTrailing(QWidget* control);

private:
    TessraText* const m_title;
    QHBoxLayout* const m_row;
    int m_leadingCount = 0;
};

} // namespace tessra
