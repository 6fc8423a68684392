#pragma once

#include <QWidget>

namespace tessra {

class MultiAppView;

/// The updates tab of the multi-app page: the updates found for the instances' applications. Made when the tab is
/// selected; it reads the page's state and forwards its actions to the page.
class MultiAppUpdatesTab final : public QWidget {
    Q_OBJECT

public:
    explicit MultiAppUpdatesTab(MultiAppView& page, QWidget* parent = nullptr);

private:
    MultiAppView& m_page;
};

} // namespace tessra
