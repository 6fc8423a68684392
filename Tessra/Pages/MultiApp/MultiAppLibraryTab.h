#pragma once

#include <QWidget>

namespace tessra {

class MultiAppView;

/// The library tab of the multi-app page: the scanned applications, searched by the toolbar's field. Made when the tab is
/// selected; it reads the page's state and forwards its actions to the page.
class MultiAppLibraryTab final : public QWidget {
    Q_OBJECT

public:
    explicit MultiAppLibraryTab(MultiAppView& page, QWidget* parent = nullptr);

private:
    MultiAppView& m_page;
};

} // namespace tessra
