#pragma once

#include <cstddef>

namespace tessra {

/// The launcher grid's geometry for a window of `width` × `height` points and an icon size:
/// columns, rows, cell sizes, spacings and the grid's height. Recomputed at every layout;
/// no tile is measured.
struct LauncherPageMetrics final {
    static constexpr double kColumnSpacing = 36;
    static constexpr double kGridHoverInset = 16;

    double sideMargin = 0;
    int columns = 4;
    double columnWidth = 0;
    double cellWidth = 0;
    double availableHeight = 0;
    double cellHeight = 0;
    int rows = 3;
    double rowSpacing = 20;
    double gridHeight = 0;
    /// The spacing of the main column (header, content, page dots).
    double mainSpacing = 14;

    [[nodiscard]] static LauncherPageMetrics compute(double width, double height, double iconSize) noexcept;

    [[nodiscard]] std::size_t itemsPerPage() const noexcept { return static_cast<std::size_t>(rows * columns); }
    /// Pages for `itemCount` items, at least 1.
    [[nodiscard]] int pageCount(std::size_t itemCount) const noexcept;
    /// `page` (none counts as 0) held within the pages of `itemCount` items.
    [[nodiscard]] int currentPage(int page, std::size_t itemCount) const noexcept;
};

} // namespace tessra
