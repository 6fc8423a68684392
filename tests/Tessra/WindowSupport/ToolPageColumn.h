#pragma once

// The frame a built-in tool page stands in on the tool page: its toolbar over a padded
// column, and the toasts the page shows on the model's centre.

#include "InterfaceKit/TessraUI/TessraToastCenter.h"
#include "Tessra/Pages/Common/PageToolbar.h"

#include <QVBoxLayout>
#include <QWidget>

#include <vector>

namespace tessra::test {

/// A root with the page's toolbar titled `title`; the page goes into `column` of `holder`.
struct ToolPageColumn {
    QWidget* root = nullptr;
    PageToolbar* toolbar = nullptr;
    QWidget* holder = nullptr;
    QVBoxLayout* column = nullptr;

    explicit ToolPageColumn(const QString& title)
        : root(new QWidget)
        , toolbar(new PageToolbar(title, root))
        , holder(new QWidget(root))
        , column(new QVBoxLayout(holder))
    {
        auto* layout = new QVBoxLayout(root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(toolbar);
        layout->addWidget(holder, 1);
        column->setContentsMargins(22, 22, 22, 22);
    }
};

/// Appends each toast `center` shows to `shown`, for as long as the centre lives.
inline void recordToasts(TessraToastCenter& center, std::vector<TessraToast>& shown)
{
    QObject::connect(&center, &TessraToastCenter::toastChanged, &center, [&center, &shown] {
        if (const auto& toast = center.toast())
            shown.push_back(*toast);
    });
}

} // namespace tessra::test
