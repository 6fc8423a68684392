/*
 * Derives the grid from the window and icon size in one pass, columns first, then rows, then the
 * spacing from the height left over; the two page methods build on the resulting rows and columns.
 */
#include "TessraLauncher/View/LauncherPageMetrics.h"

#include <algorithm>
#include <cmath>

namespace tessra {

LauncherPageMetrics LauncherPageMetrics::compute(double width, double height, double iconSize) noexcept
{
    LauncherPageMetrics metrics;
    metrics.sideMargin = 0.09 * width;
    const double usable = width - 2 * metrics.sideMargin;
    // A width of 1440 leaves 1180.8 between the margins; with one spacing added, divided by 236,
    // that is 5.15, so 5 columns of 207.36.
    metrics.columns = std::clamp(static_cast<int>(std::floor((usable + kColumnSpacing) / 236)), 4, 12);
    metrics.columnWidth = (usable - kColumnSpacing * (metrics.columns - 1)) / metrics.columns;
    metrics.cellWidth = std::max(metrics.columnWidth, iconSize + 44);
    metrics.availableHeight = std::max(height - 202 - 2 * kGridHoverInset, 240.0);
    metrics.cellHeight = iconSize + 42;
    const double a = metrics.availableHeight;
    const double h = metrics.cellHeight;
    // The 80 and 60 are the four or three gaps at their least spacing of 20. Three rows are the
    // floor even if they do not fit; room then turns negative and mainSpacing stays at 14.
    metrics.rows = 5 * h + 80 <= a ? 5 : (4 * h + 60 <= a ? 4 : 3);
    metrics.rowSpacing = std::clamp((a - metrics.rows * h) / (metrics.rows - 1), 20.0, 26.0);
    metrics.gridHeight = metrics.rows * h + (metrics.rows - 1) * metrics.rowSpacing;
    const double room = a - metrics.gridHeight;
    metrics.mainSpacing = room >= 0 ? 14 + std::min(room * 0.25, 30.0) : 14;
    return metrics;
}

int LauncherPageMetrics::pageCount(std::size_t itemCount) const noexcept
{
    const std::size_t perPage = itemsPerPage();
    // Rounds up, so 41 items at 20 per page make 3 pages; no items still make one, which keeps the
    // upper bound in currentPage from going below 0.
    return std::max(1, static_cast<int>((itemCount + perPage - 1) / perPage));
}

int LauncherPageMetrics::currentPage(int page, std::size_t itemCount) const noexcept
{
    return std::clamp(page, 0, pageCount(itemCount) - 1);
}

} // namespace tessra
