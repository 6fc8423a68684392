#pragma once

// A built-in page's place as the tool page gives it: the page toolbar above a scroll
// area whose content holds the page with the tool page's padding.

#include "Tessra/Pages/Common/PageToolbar.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace tessra::test {

class ToolPageFrame final {
public:
    explicit ToolPageFrame(const QString& title)
        : m_root(new QWidget), m_toolbar(new PageToolbar(title, m_root)), m_stack(new QWidget)
    {
        auto* column = new QVBoxLayout(m_root);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(m_toolbar);
        m_scroll = new QScrollArea(m_root);
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        column->addWidget(m_scroll, 1);
        auto* inner = new QVBoxLayout(m_stack);
        inner->setContentsMargins(22, 22, 22, 22);
    }

    [[nodiscard]] PageToolbar* toolbar() const noexcept { return m_toolbar; }
    /// The parent a page is made with.
    [[nodiscard]] QWidget* pageParent() const noexcept { return m_stack; }

    /// Puts `page` (made with `pageParent()`) into the scroll area; returns the frame's
    /// top widget, for `WindowTest::showInWindow`, which then owns it.
    QWidget* place(QWidget* page)
    {
        auto* inner = static_cast<QVBoxLayout*>(m_stack->layout());
        inner->addWidget(page);
        inner->addStretch(1);
        m_scroll->setWidget(m_stack);
        return m_root;
    }

private:
    QWidget* m_root;
    PageToolbar* m_toolbar;
    QWidget* m_stack;
    QScrollArea* m_scroll = nullptr;
};

} // namespace tessra::test
