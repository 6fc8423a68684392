#pragma once

#include <QWidget>

namespace tessra {

class MultiAppView;

/// The diagnosis tab of the multi-app page: the report of the diagnosed application. Made when the tab is
/// selected; it reads the page's state and forwards its actions to the page.
class MultiAppDiagnosisTab final : public QWidget {
    Q_OBJECT

public:
    explicit MultiAppDiagnosisTab(MultiAppView& page, QWidget* parent = nullptr);

private:
    MultiAppView& m_page;
};

} // namespace tessra
