#pragma once

#include "TessraBuiltins/MultiApp/Records/MultiAppUpdateDetection.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppUpdatePlan.h"
#include "TessraCore/Foundation/Uuid.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QVBoxLayout;

namespace tessra {

class MultiAppService;
class MultiAppView;

/// The updates tab of the multi-app page: the updates found for the instances' applications, each with its plan
/// and an action that updates every affected instance. Made when the tab is selected; it reads the page's state and
/// forwards its actions to the page.
class MultiAppUpdatesTab final : public QWidget {
    Q_OBJECT

public:
    explicit MultiAppUpdatesTab(MultiAppView& page, QWidget* parent = nullptr);

    /// The plan's lines as the toast shows them: one per item, "empty.noRelatedInstances" without items.
    [[nodiscard]] static QString planText(const MultiAppUpdatePlan& plan);
    /// Updates each instance in order, going on past a failure; throws `MultiAppError` updateFailed with every
    /// failure's text when any failed.
    static void updateInstances(MultiAppService& service, const std::vector<Uuid>& instanceIDs);

    /// Makes the detection's plan in the background and shows it as a toast.
    void showUpdatePlan(const MultiAppUpdateDetection& detection);
    /// Updates the detection's affected instances under the page's busy runner.
    void applyUpdates(const MultiAppUpdateDetection& detection);

private:
    void refresh();
    [[nodiscard]] QWidget* makeRow(const MultiAppUpdateDetection& detection);

    MultiAppView& m_page;
    QVBoxLayout* m_column = nullptr;
};

} // namespace tessra
