#pragma once

#include <QWidget>

namespace tessra {

class MultiAppView;

/// The instances tab of the multi-app page: the instances with their actions. Made when the tab is
/// selected; it reads the page's state and forwards its actions to the page.
class MultiAppInstancesTab final : public QWidget {
    Q_OBJECT

public:
    explicit MultiAppInstancesTab(MultiAppView& page, QWidget* parent = nullptr);

private:
    MultiAppView& m_page;
};

} // namespace tessra
