/*
 * Composes the launcher's screen from the backdrop, search field, filter row, page strip, page
 * dots and overlays, and holds the page they share. Model signals lead to updateContent, which
 * sets what is visible, lays out the regions and pulls the page back into range. Page changes pass
 * through setPageID, whose signal moves the strip. Notifications reset the view when the launcher
 * is shown, turn pages and apply a changed grouping mode. Mouse events on the bare background go
 * on to the strip, so paging by drag works outside it as well.
 */
#include "TessraLauncher/View/LauncherView.h"

#include "InterfaceKit/TessraUI/TessraToastOverlay.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassCapsule.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Platform/Qt/DesktopPictureSource.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraCore/Foundation/LauncherNames.h"
#include "TessraCore/Foundation/NotificationCenter.h"
#include "TessraCore/Package/PluginText.h"
#include "TessraLauncher/Duplicate/LauncherDuplicate.h"
#include "TessraLauncher/Grid/LauncherFilterBar.h"
#include "TessraLauncher/Grid/LauncherPageDots.h"
#include "TessraLauncher/Grid/LauncherPageStrip.h"
#include "TessraLauncher/Grid/LauncherSearchField.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/Removal/LauncherRemoval.h"
#include "TessraLauncher/Shell/LauncherPageStep.h"
#include "TessraLauncher/View/LauncherBackdrop.h"
#include "TessraLauncher/View/LauncherItemMenu.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace tessra {
namespace {

constexpr int kSearchWidth = 460;
constexpr int kSearchHeight = 46;
constexpr int kTopPadding = 40;
constexpr int kHeaderSpacing = 14;
constexpr int kFilterRowHeight = 32;
constexpr int kPageDotsHeight = 14;
constexpr int kSecondFocusDelayMs = 80;
constexpr int kScaleMilliseconds = 300;
constexpr double kShowScale = 1.04;
constexpr int kTurnMilliseconds = 240;

QString text(const char* key)
{
    return QString::fromStdString(PluginText::string(key, LauncherPlugin::pluginID));
}

bool isDark()
{
    return TessraAppearance::shared().scheme() == TessraColorScheme::dark;
}

/// A centred column of a large spinner and one line of text.
QWidget* makeProgressColumn(const char* key, const QColor& color, QWidget* parent, const char* objectName)
{
    auto* column = new QWidget(parent);
    column->setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(12);
    // This stretch and the one at the end share the spare height, which keeps the spinner and
    // label in the middle of whatever height the column gets.
    layout->addStretch();
    auto* spinner = new TessraProgressSpinner(32, column);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* label = new TessraText(text(key), column);
    label->setTextFont(TessraFonts::callout());
    label->setColor(color);
    label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addStretch();
    return column;
}

/// The creating overlay's rounded plate.
class CreatingPlate final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), 16, 16);
        // An opacity of 0.55 comes to an alpha of 140 after truncation.
        painter.fillPath(plate, QColor(0, 0, 0, static_cast<int>(0.55 * 255)));
    }
};

} // namespace

LauncherView::LauncherView(LauncherModel& model, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("launcher.view"));
    setFocusPolicy(Qt::StrongFocus);
    m_backdrop = new LauncherBackdrop(*this, DesktopPictureSource::system());

    m_searchCapsule = new TessraGlassCapsule(QColor(Qt::black), false, this);
    m_searchCapsule->setObjectName(QStringLiteral("launcher.searchCapsule"));
    m_searchCapsule->setFixedSize(kSearchWidth, kSearchHeight);
    m_searchField = new LauncherSearchField(*this, m_searchCapsule);
    // Inset by 20 on both sides, 420 wide, so the text stays clear of the capsule's round ends.
    m_searchField->setGeometry(20, 0, kSearchWidth - 40, kSearchHeight);

    m_filterRow = new LauncherFilterBar(*this, this);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("launcher.content"));
    m_loading = makeProgressColumn("loading.scanning", isDark() ? QColor(255, 255, 255, 166) : QColor(0, 0, 0, 153),
                                   m_content, "launcher.loading");
    m_pageStrip = new LauncherPageStrip(*this, m_content);
    m_pageDots = new LauncherPageDots(*this, this);
    // The strip learns of page changes through this signal alone, with the duration setPageID was
    // given; code that set m_pageID directly would leave the strip on the old page.
    connect(this, &LauncherView::pageIDChanged, m_pageStrip, &LauncherPageStrip::syncToPage);

    m_creating = new CreatingPlate(this);
    m_creating->setObjectName(QStringLiteral("launcher.creating"));
    auto* creatingLayout = new QVBoxLayout(m_creating);
    creatingLayout->setContentsMargins(24, 24, 24, 24);
    // The column is built with the plate as its parent and sits in its layout, so the plate's size
    // follows from the column plus 24 on each side.
    creatingLayout->addWidget(makeProgressColumn("loading.creatingInstance", QColor(255, 255, 255, 217), m_creating,
                                                 "launcher.creatingColumn"));

    m_toastOverlay = new TessraToastOverlay(&m_toasts, this, TessraToastEdge::bottom);
    m_removal = new LauncherRemoval(*this);
    m_duplicate = new LauncherDuplicate(*this);

    m_scaleAnimation = new QVariantAnimation(this);
    m_scaleAnimation->setDuration(kScaleMilliseconds);
    m_scaleAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_scaleAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_contentScale = value.toDouble();
        emit contentScaleChanged(m_contentScale);
    });

    TessraAppearance::repaintOnChange(this);
    // Each of these can alter the number of items or the size of a cell, and with it the page
    // count, so all of them run the full update rather than a repaint.
    for (auto signal : {&LauncherModel::itemsChanged, &LauncherModel::isLoadingChanged, &LauncherModel::iconSizeChanged,
                        &LauncherModel::groupsChanged})
        connect(&m_model, signal, this, [this] { updateContent(); });
    connect(&m_model, &LauncherModel::isCreatingInstanceChanged, this, [this] { updateContent(); });
    // Another query or filter gives another list, in which the old page number means nothing, so
    // the view goes back to the first page.
    connect(&m_model, &LauncherModel::queryChanged, this, [this] { setPageID(0); });
    connect(&m_model, &LauncherModel::selectedFilterChanged, this, [this] { setPageID(0); });

    auto& center = NotificationCenter::defaultCenter();
    m_didShowObserver = center.addObserver(std::string(LauncherNames::kDidShowNotification), [this](const Notification&) {
        didShow();
    });
    // A notification from which no step can be read is ignored.
    m_pageObserver = center.addObserver(std::string(LauncherNames::kPageNotification), [this](const Notification& note) {
        if (const auto delta = LauncherPageStep::delta(note))
            turnPage(*delta);
    });
    m_configObserver = center.addObserver(std::string(LauncherNames::kConfigChangedNotification), [this](const Notification&) {
        m_model.applyGroupingMode(LauncherModel::storedGroupingMode());
    });
    // Brings visibility and layout in line with the model as it is now, since its signals report
    // later changes only.
    updateContent();
}

LauncherView::~LauncherView() = default;

LauncherPageMetrics LauncherView::metrics() const
{
    // Worked out anew at each call from the present size and icon size, so there is no stored
    // geometry that could go stale.
    return LauncherPageMetrics::compute(width(), height(), m_model.iconSize());
}

int LauncherView::pageCount() const
{
    return metrics().pageCount(m_model.filteredItemPointers().size());
}

int LauncherView::currentPage() const
{
    // A page not set yet counts as 0, and one past the end is held at the last page, so callers
    // get a valid page even before clampPage has run.
    return metrics().currentPage(m_pageID.value_or(0), m_model.filteredItemPointers().size());
}

bool LauncherView::showsLoading() const
{
    // Only a scan with nothing to show yet counts; a later scan keeps the present tiles on screen.
    return m_model.isLoading() && m_model.items().empty();
}

void LauncherView::beginNewGroup()
{
    auto* alert = new QDialog(this);
    alert->setObjectName(QStringLiteral("launcher.newGroupAlert"));
    // The dialog is opened without blocking, so it has to outlive this method and deletes itself
    // when closed.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setWindowTitle(text("alert.newGroup.title"));
    auto* layout = new QVBoxLayout(alert);
    auto* title = new TessraText(text("alert.newGroup.title"), alert);
    title->setTextFont(TessraFonts::headline());
    layout->addWidget(title);
    layout->addWidget(new TessraText(text("alert.newGroup.message"), alert));
    auto* name = new QLineEdit(alert);
    name->setObjectName(QStringLiteral("launcher.newGroupName"));
    name->setPlaceholderText(text("alert.newGroup.namePlaceholder"));
    layout->addWidget(name);
    auto* buttons = new QDialogButtonBox(alert);
    QPushButton* create = buttons->addButton(text("action.create"), QDialogButtonBox::AcceptRole);
    create->setObjectName(QStringLiteral("launcher.newGroupCreate"));
    QPushButton* cancel = buttons->addButton(text("action.cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("launcher.newGroupCancel"));
    create->setDefault(true);
    layout->addWidget(buttons);
    // The alert is the context object, so the handler cannot run once the alert and its name field
    // are gone.
    connect(buttons, &QDialogButtonBox::accepted, alert, [this, alert, name] {
        m_model.createGroup(name->text().toStdString());
        name->clear();
        alert->accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, alert, [alert, name] {
        name->clear();
        alert->reject();
    });
    // Without a window manager nobody hands the keyboard back when the alert goes.
    connect(alert, &QDialog::finished, this, [this] {
        if (window()->isVisible())
            window()->activateWindow();
    });
    // open returns at once and the result arrives through the handlers above, which is why they
    // are connected first.
    alert->open();
    name->setFocus();
}

void LauncherView::setPage(int page, int milliseconds)
{
    setPageID(page, milliseconds);
}

void LauncherView::requestClose()
{
    // The callback may be empty, and calling an empty std::function would throw.
    if (m_onClose)
        m_onClose();
}

void LauncherView::showItemMenu(const LauncherItem& item, QPoint globalPosition)
{
    QMenu* menu = LauncherItemMenu::make(*this, item, this);
    // popup returns while the menu is still open, so the menu deletes itself on closing; otherwise
    // every right click would leave one behind as a child of the view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

void LauncherView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient dimming(0, 0, 0, height());
    const QColor base = isDark() ? QColor(Qt::black) : QColor(Qt::white);
    // Opacities at the top, middle and bottom, placed at 0, 0.5 and 1. The middle is weakest, so
    // the picture shows most behind the grid, while the header and the dots get more contrast.
    const double stops[3] = {isDark() ? 0.34 : 0.5, isDark() ? 0.12 : 0.26, isDark() ? 0.42 : 0.55};
    for (int index = 0; index < 3; ++index) {
        QColor color = base;
        color.setAlphaF(static_cast<float>(stops[index]));
        dimming.setColorAt(index / 2.0, color);
    }
    // The order matters: the backdrop fills the whole view with an opaque colour first and would
    // hide a dimming painted before it.
    m_backdrop->paint(painter);
    painter.fillRect(rect(), dimming);
}

void LauncherView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The new size can change rows and columns and so the page count, hence the check of the page
    // after the layout.
    layoutRegions();
    clampPage();
}

void LauncherView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first show alone does this; when the launcher comes up again, didShow resets the page
    // and starts the focus and scaling.
    if (m_didAppear)
        return;
    m_didAppear = true;
    m_model.refreshIfStale(std::chrono::seconds(60));
    focusSearchAndScale();
}

void LauncherView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_onClose)
            m_onClose();
        // Escape ends here even without a callback and is not passed on to the parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

void LauncherView::mousePressEvent(QMouseEvent* event)
{
    // The background outside every region pages like the strip and closes on a click.
    if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr && !showsLoading()) {
        forwardToStrip(*event);
        return;
    }
    // Reached only while the loading view shows: the strip is hidden then and there is nothing to
    // page, so the press itself closes.
    if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr) {
        requestClose();
        return;
    }
    QWidget::mousePressEvent(event);
}

void LauncherView::mouseMoveEvent(QMouseEvent* event)
{
    forwardToStrip(*event);
}

void LauncherView::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the primary button pages or closes; the strip hands any other release back up
    // here, and forwarding it again would never end.
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    forwardToStrip(*event);
}

void LauncherView::forwardToStrip(QMouseEvent& event)
{
    // Far outside the strip's tiles, so the strip takes the press for the background.
    const QPointF local = m_pageStrip->mapFrom(this, event.position());
    QMouseEvent forwarded(event.type(), local, m_pageStrip->mapToGlobal(local), event.button(), event.buttons(),
                          event.modifiers());
    // sendEvent delivers before it returns, so the event may live on the stack.
    QCoreApplication::sendEvent(m_pageStrip, &forwarded);
}

void LauncherView::layoutRegions()
{
    const LauncherPageMetrics metric = metrics();
    // y runs down the view as each region is placed: the search capsule at 40, the filter row at
    // 40 + 46 + 14 = 100, and the content at 132 plus the main spacing, so at 146 or lower.
    int y = kTopPadding;
    m_searchCapsule->move((width() - kSearchWidth) / 2, y);
    y += kSearchHeight + kHeaderSpacing;
    m_filterRow->setGeometry(0, y, width(), kFilterRowHeight);
    y += kFilterRowHeight + static_cast<int>(std::lround(metric.mainSpacing));
    // The inset is added above and below the grid so that a tile growing under the pointer is not
    // cut off at the content's edge.
    const int contentHeight = static_cast<int>(std::lround(metric.gridHeight + 2 * LauncherPageMetrics::kGridHoverInset));
    m_content->setGeometry(0, y, width(), contentHeight);
    // Both take the content's whole rectangle in its own coordinates; updateContent shows one of
    // them at a time.
    m_loading->setGeometry(m_content->rect());
    m_pageStrip->setGeometry(m_content->rect());
    y += contentHeight + static_cast<int>(std::lround(metric.mainSpacing));
    m_pageDots->setGeometry(0, y + 4, width(), kPageDotsHeight);
    // The plate belongs to no layout of the view, so its size is settled first; the centring below
    // reads it.
    m_creating->adjustSize();
    m_creating->move((width() - m_creating->width()) / 2, (height() - m_creating->height()) / 2);
}

void LauncherView::updateContent()
{
    // The same condition, once negated, keeps the loading column and the strip from being visible
    // together.
    m_loading->setVisible(showsLoading());
    m_pageStrip->setVisible(!showsLoading());
    m_pageStrip->update();
    m_pageDots->update();
    m_creating->setVisible(m_model.isCreatingInstance());
    // Raised at each update so that the plate lies above its sibling widgets while an instance is
    // being created.
    m_creating->raise();
    layoutRegions();
    // Comes last because the item count, icon size or filter behind this update may have left the
    // current page past the end.
    clampPage();
}

void LauncherView::didShow()
{
    setPageID(0);
    focusSearchAndScale();
}

void LauncherView::focusSearchAndScale()
{
    m_searchField->setFocus(Qt::OtherFocusReason);
    // Asked for again after 80 ms, which covers focus lost in the meantime. With the field as
    // context, the timer does nothing once the field is destroyed.
    QTimer::singleShot(kSecondFocusDelayMs, m_searchField, [field = m_searchField] { field->setFocus(Qt::OtherFocusReason); });
    // Stopped first, so that showing the launcher during a running animation starts over from 1.04
    // instead of going on from the middle.
    m_scaleAnimation->stop();
    m_contentScale = kShowScale;
    // Sent by hand so that listeners take the enlarged scale at once, before the animation reports
    // its first value.
    emit contentScaleChanged(m_contentScale);
    m_scaleAnimation->setStartValue(kShowScale);
    m_scaleAnimation->setEndValue(1.0);
    m_scaleAnimation->start();
}

void LauncherView::turnPage(int delta)
{
    // Only the page strip turns: not while the loading view or the empty state shows.
    if (showsLoading() || m_model.filteredItems().empty())
        return;
    const int current = currentPage();
    // Held within the pages: from the last of three pages, 2 + 1 is held at 2, equals the current
    // page and turns nothing. The step starts from the page shown, not from an m_pageID that may
    // be out of range.
    const int target = metrics().currentPage(current + delta, m_model.filteredItems().size());
    if (target != current)
        setPageID(target, kTurnMilliseconds);
}

void LauncherView::setPageID(std::optional<int> page, int milliseconds)
{
    // An unset page differs from page 0, so the first call with 0 still goes through and emits.
    // Repeating the same page does nothing and so starts no second turn.
    if (page == m_pageID)
        return;
    // Stored before the signal, so that a slot asking for currentPage sees the new page.
    m_pageID = page;
    update();
    m_pageDots->update();
    emit pageIDChanged(milliseconds);
}

void LauncherView::clampPage()
{
    const int count = static_cast<int>(m_model.filteredItems().size());
    const int pages = pageCount();
    // Acts only if the item or page count differs from the last check. With page 3 set and the
    // pages down to 2, the view moves to page 1, the last one left.
    if ((count != m_lastCount || pages != m_lastPageCount) && m_pageID && *m_pageID >= pages)
        setPageID(std::max(pages - 1, 0));
    m_lastCount = count;
    m_lastPageCount = pages;
}

} // namespace tessra
