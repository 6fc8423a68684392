#include "TessraLauncher/Grid/LauncherFilterBar.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassSurface.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraCore/Package/PluginText.h"
#include "TessraLauncher/Model/LauncherModel.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace tessra {
namespace {

QFont chipFont()
{
    return TessraFonts::system(LauncherFilterBar::kChipTextSize, QFont::Medium);
}

QString text(const char* key)
{
    return QString::fromStdString(PluginText::string(key, LauncherPlugin::pluginID));
}

} // namespace

LauncherFilterBar::LauncherFilterBar(LauncherModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("launcher.filterRow"));
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    for (auto signal : {&LauncherModel::itemsChanged, &LauncherModel::selectedFilterChanged,
                        &LauncherModel::groupingModeChanged, &LauncherModel::groupsChanged})
        connect(&m_model, signal, this, [this] {
            scrollBy(0);
            update();
        });
    TessraAppearance::repaintOnChange(this);
}

std::vector<LauncherFilterBar::Chip> LauncherFilterBar::chips() const
{
    std::vector<Chip> chips{{text("filter.all"), "all"}, {text("filter.instances"), "instances"}, {text("filter.system"), "system"}};
    const auto& items = m_model.items();
    const bool anyPlayCover = std::ranges::any_of(items, [](const LauncherItem& item) { return item.isPlayCover; });
    if (anyPlayCover || m_model.selectedFilter() == "playcover")
        chips.push_back({text("filter.playcover"), "playcover"});
    // The group chips and the new-group button of the custom mode are the group row's.
    if (m_model.groupingMode() == LauncherModel::GroupingMode::category) {
        for (const auto& category : m_model.categories())
            chips.push_back({QString::fromStdString(LauncherModel::categoryTitle(category.id)), "category:" + category.id});
    }
    return chips;
}

double LauncherFilterBar::rowWidth(const std::vector<Chip>& chips) const
{
    const QFontMetricsF metrics(chipFont());
    double total = 0;
    for (const auto& chip : chips)
        total += metrics.horizontalAdvance(chip.title) + 2 * kChipPadding;
    return total + kChipSpacing * std::max<double>(0, static_cast<double>(chips.size()) - 1);
}

bool LauncherFilterBar::scrolls() const
{
    return rowWidth(chips()) > width();
}

std::vector<QRectF> LauncherFilterBar::chipRects() const
{
    const auto shown = chips();
    const double total = rowWidth(shown);
    const bool scrolling = total > width();
    double left = scrolling ? kScrollPadding - m_scroll : (width() - total) / 2;
    const QFontMetricsF metrics(chipFont());
    std::vector<QRectF> rects;
    for (const auto& chip : shown) {
        const double chipWidth = metrics.horizontalAdvance(chip.title) + 2 * kChipPadding;
        rects.emplace_back(left, (height() - kChipHeight) / 2, chipWidth, kChipHeight);
        left += chipWidth + kChipSpacing;
    }
    return rects;
}

void LauncherFilterBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(chipFont());
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    const bool dark = scheme == TessraColorScheme::dark;
    const auto shown = chips();
    const auto rects = chipRects();
    for (std::size_t index = 0; index < shown.size(); ++index) {
        const QRectF& rect = rects[index];
        const bool selected = shown[index].filter == m_model.selectedFilter();
        QColor textColor;
        if (selected) {
            QColor fill = dark ? QColor(255, 255, 255, static_cast<int>(0.88 * 255)) : TessraColors::accent();
            if (!dark)
                fill.setAlphaF(0.9F);
            TessraGlassSurface::fill(painter, rect, TessraGlassShape::capsule(), fill);
            textColor = dark ? QColor(0, 0, 0, static_cast<int>(0.8 * 255)) : QColor(Qt::white);
        } else {
            TessraGlassSurface::paintPanel(painter, rect, TessraGlassShape::capsule(), QColor(Qt::black), scheme,
                                           static_cast<int>(index) == m_hovered ? 1.0 : 0.0);
            textColor = dark ? QColor(255, 255, 255, static_cast<int>(0.82 * 255)) : QColor(0, 0, 0, static_cast<int>(0.7 * 255));
        }
        painter.setPen(textColor);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, shown[index].title);
    }
}

void LauncherFilterBar::mouseReleaseEvent(QMouseEvent* event)
{
    const auto shown = chips();
    const auto rects = chipRects();
    for (std::size_t index = 0; index < rects.size(); ++index) {
        if (rects[index].contains(event->position())) {
            m_model.setSelectedFilter(shown[index].filter);
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void LauncherFilterBar::mouseMoveEvent(QMouseEvent* event)
{
    const auto rects = chipRects();
    int hovered = -1;
    for (std::size_t index = 0; index < rects.size(); ++index) {
        if (rects[index].contains(event->position()))
            hovered = static_cast<int>(index);
    }
    if (hovered != m_hovered) {
        m_hovered = hovered;
        update();
    }
}

void LauncherFilterBar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered = -1;
    update();
}

void LauncherFilterBar::wheelEvent(QWheelEvent* event)
{
    if (!scrolls()) {
        QWidget::wheelEvent(event);
        return;
    }
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 4 : event->pixelDelta();
    scrollBy(-(delta.x() != 0 ? delta.x() : delta.y()));
    event->accept();
}

void LauncherFilterBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scrollBy(0);
}

void LauncherFilterBar::scrollBy(double delta)
{
    const double overflow = std::max(0.0, rowWidth(chips()) + 2 * kScrollPadding - width());
    m_scroll = std::clamp(m_scroll + delta, 0.0, overflow);
    update();
}

} // namespace tessra
