#pragma once

#include <QWidget>

namespace tessra {

class LazyCardGrid;
class MultiAppView;
class TessraEmptyState;

/// The instances tab of the multi-app page: the instances in the page's order with their
/// actions, or an empty state that leads to the library. Made when the tab is selected;
/// it reads the page's state and forwards its actions to the page. The search text does
/// not filter it.
class MultiAppInstancesTab final : public QWidget {
    Q_OBJECT

public:
    explicit MultiAppInstancesTab(MultiAppView& page, QWidget* parent = nullptr);

private:
    void refresh();
    [[nodiscard]] QWidget* makeRow(int index, QWidget* parent);
    void refreshRow(QWidget* card, int index);

    MultiAppView& m_page;
    LazyCardGrid* const m_grid;
    TessraEmptyState* const m_empty;
};

} // namespace tessra
