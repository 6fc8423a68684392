/*
 * Lists the page's update detections as cards and starts the two actions on them. refresh rebuilds
 * the whole column from the page when its lists or gates change, and makeRow ties a card's buttons
 * to its detection. The plan button fetches a plan asynchronously and shows it as a toast; the
 * apply button checks the capabilities again and gives the page a task that runs updateInstances.
 * The tab keeps no list of its own.
 */
#include "Tessra/Pages/MultiApp/MultiAppUpdatesTab.h"

#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraCard.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraEmptyState.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Platform/Qt/RunAsync.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/MultiApp/MultiAppRowParts.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "Tessra/Pages/MultiApp/MultiAppView.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/ErrorDescription.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kRowSpacing = 10;
constexpr double kToastSeconds = 3;

// Used for both the enabled state of the apply button and the check on its click, so the two ask
// for the same capabilities.
const std::vector<Capability>& updateCapabilities()
{
    static const std::vector<Capability> capabilities{Capability::applicationsInspect,
                                                      Capability::applicationsModifyCopy};
    return capabilities;
}

} // namespace

MultiAppUpdatesTab::MultiAppUpdatesTab(MultiAppView& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("multiApp.tab.updates"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(kRowSpacing);
    connect(&page, &MultiAppView::listsChanged, this, &MultiAppUpdatesTab::refresh);
    // The apply button's state is read from the capabilities when its row is made, so a gate
    // change has to rebuild the rows.
    connect(&page, &MultiAppView::gatesChanged, this, &MultiAppUpdatesTab::refresh);
    // The signals report later changes only; this call fills the tab with what the page knows
    // already.
    refresh();
}

// Gives one line per plan item, with a note added to those that cannot be applied automatically.
// Two items of which the second has canApply false give two lines, the note at the end of the
// second; a plan without items gives the text for no related instances.
QString MultiAppUpdatesTab::planText(const MultiAppUpdatePlan& plan)
{
    QStringList lines;
    for (const MultiAppUpdatePlanItem& item : plan.items) {
        QString line = MultiAppText::format("plan.line", {item.instanceName, item.currentVersion, item.targetVersion});
        if (!item.canApply)
            line += MultiAppText::string("plan.cannotAutoUpdate");
        lines.push_back(line);
    }
    return lines.isEmpty() ? MultiAppText::string("empty.noRelatedInstances") : lines.join(QLatin1Char('\n'));
}

// Tries every instance, then throws one error for all that failed. With three ids of which the
// second fails, the first and third are still updated and the error holds the second's text. An
// empty list does nothing. It uses no tab member, so the task in applyUpdates need not capture the
// tab.
void MultiAppUpdatesTab::updateInstances(MultiAppService& service, const std::vector<Uuid>& instanceIDs)
{
    std::vector<std::string> failures;
    for (const Uuid& id : instanceIDs) {
        // The try stands inside the loop, so an exception of whatever type ends this instance's
        // update and not the loop.
        try {
            (void)service.applyUpdate(id, false, "cli");
        } catch (...) {
            failures.push_back(describe(std::current_exception()));
        }
    }
    if (failures.empty())
        return;
    const std::string separator = MultiAppText::string("common.listSeparator").toStdString();
    std::string joined;
    // The separator goes before each failure but the first: "a" and "b" become "a", the separator,
    // "b".
    for (const std::string& failure : failures)
        joined += (joined.empty() ? "" : separator) + failure;
    throw MultiAppError::updateFailed(joined);
}

// The task gets copies of what it needs, and the callback holds the page and not this tab, so
// neither touches the tab or the row that was clicked.
void MultiAppUpdatesTab::showUpdatePlan(const MultiAppUpdateDetection& detection)
{
    // The plan may scan every application folder and read the bundle deeply: never on the main thread.
    runAsync(
        &m_page, [service = m_page.service(), target = detection.bundleIdentifier] { return service->updatePlan(target); },
        [page = &m_page](AsyncResult<MultiAppUpdatePlan> result) {
            if (!result.hasValue()) {
                page->toasts().error(MultiAppText::string("error.updatePlanFailed"), kToastSeconds);
                return;
            }
            page->toasts().success(planText(result.value()), kToastSeconds);
        });
}

// The button's enabled state dates from when its row was made, so the capabilities are checked
// again at the click.
void MultiAppUpdatesTab::applyUpdates(const MultiAppUpdateDetection& detection)
{
    if (!m_page.hasCapabilities(updateCapabilities())) {
        m_page.toasts().error(MultiAppText::string("error.permissionRequired"), kToastSeconds);
        return;
    }
    // Two updates of one instance never overlap: the service's instance lock refuses the second.
    m_page.runBusy(MultiAppText::format("progress.applyingUpdates", {detection.name}),
                   [service = m_page.service(), ids = detection.affectedInstanceIDs] { updateInstances(*service, ids); });
}

void MultiAppUpdatesTab::refresh()
{
    while (QLayoutItem* item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::vector<MultiAppUpdateDetection>& detections = m_page.detections();
    if (detections.empty()) {
        auto* empty = new TessraEmptyState(MultiAppText::string("empty.updates.title"), QStringLiteral("checkmark.circle"),
                                           MultiAppText::string("empty.updates.message"), nullptr, this);
        empty->setObjectName(QStringLiteral("multiApp.updates.empty"));
        m_column->addWidget(empty);
        return;
    }
    for (const MultiAppUpdateDetection& detection : detections)
        m_column->addWidget(makeRow(detection));
}

QWidget* MultiAppUpdatesTab::makeRow(const MultiAppUpdateDetection& detection)
{
    using MultiAppRowParts::line;
    auto* card = new TessraCard(14, 12, std::nullopt, false, this);
    card->setObjectName(QStringLiteral("multiApp.updates.row"));
    // The rows share one object name; this property tells which application a card stands for.
    card->setProperty("bundleIdentifier", MultiAppText::plain(detection.bundleIdentifier));
    card->body()->setSpacing(10);
    auto* header = new QWidget(card);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(line(MultiAppText::plain(detection.name), TessraFonts::system(14, QFont::DemiBold),
                          "multiApp.updates.name", header));
    // Reads like "com.example.app · 1.0 → 1.2": the identifier, the version before and the version
    // now.
    auto* versions = line(MultiAppText::plain(detection.bundleIdentifier + " · " + detection.previousVersion + " → " +
                                              detection.currentVersion),
                          PageFonts::monospaced(11), "multiApp.updates.versions", header);
    versions->setTone(TessraTextTone::secondary);
    texts->addWidget(versions);
    row->addLayout(texts, 1);
    row->addWidget(MultiAppRowParts::pill(
        MultiAppText::format("status.instanceCount", {static_cast<int>(detection.affectedInstanceIDs.size())}),
        TessraColors::orange(TessraAppearance::shared().scheme()), "multiApp.updates.instanceCount", header));
    auto* plan = new TessraGlassButton(MultiAppText::string("action.generatePlan"), std::nullopt, std::nullopt, header);
    plan->setObjectName(QStringLiteral("multiApp.updates.plan"));
    // Captured by value, because `detection` refers to an entry of the page's list, which may
    // change while the row stands.
    connect(plan, &QAbstractButton::clicked, this, [this, detection] { showUpdatePlan(detection); });
    row->addWidget(plan);
    auto* apply =
        new TessraGlassButton(MultiAppText::string("action.applyUpdates"), TessraColors::accent(), std::nullopt, header);
    apply->setObjectName(QStringLiteral("multiApp.updates.apply"));
    apply->setEnabled(m_page.hasCapabilities(updateCapabilities()));
    connect(apply, &QAbstractButton::clicked, this, [this, detection] { applyUpdates(detection); });
    row->addWidget(apply);
    card->body()->addWidget(header);
    for (const std::string& reason : detection.changeReasons) {
        auto* reasonRow = new QWidget(card);
        auto* reasonLine = new QHBoxLayout(reasonRow);
        reasonLine->setContentsMargins(0, 0, 0, 0);
        reasonLine->setSpacing(4);
        reasonLine->addWidget(new TessraSymbolView(QStringLiteral("exclamationmark.circle"), TessraFonts::kCaption,
                                                   &TessraColors::secondaryText, reasonRow));
        // The reasons are texts made by the service, so they go through serviceText to appear in
        // the windows' language, unlike the name and versions, which are shown unchanged.
        auto* label = line(MultiAppText::serviceText(reason), TessraFonts::caption(), "multiApp.updates.reason", reasonRow);
        label->setTone(TessraTextTone::secondary);
        reasonLine->addWidget(label, 1);
        card->body()->addWidget(reasonRow);
    }
    return card;
}

} // namespace tessra
