#pragma once

class QDialog;
class QVBoxLayout;
class QWidget;

/// The frame sheets share: a content column of a fixed width whose height the sheet takes,
/// and the header of an icon beside a title and a subtitle.
namespace tessra::SheetLayout {

struct Column {
    QWidget* content = nullptr;
    QVBoxLayout* stack = nullptr;
};

/// Gives `sheet` a content widget `width` wide that sets the sheet's height, and returns it
/// with its column: `margin` on every side, `spacing` between the blocks.
[[nodiscard]] Column fixedWidthColumn(QDialog& sheet, int width, int margin, int spacing);

/// `icon` beside `title` over `subtitle`, the texts taking the rest of the line.
[[nodiscard]] QWidget* header(QWidget* icon, QWidget* title, QWidget* subtitle);

} // namespace tessra::SheetLayout
