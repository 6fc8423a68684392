#pragma once

class QDialog;
class QPushButton;

/// Which button of a sheet answers Return and Escape. In a QDialog every QPushButton is
/// an auto-default button, so Return would press whichever has focus; these turn that off.
namespace tessra::SheetKeys {

/// Return and Escape both press `cancel`, which rejects the sheet; no other button of
/// `sheet` reacts to Return.
void makeCancelTheDefault(QDialog& sheet, QPushButton& cancel);

/// No button of `sheet` reacts to Return; Escape still rejects it.
void makeNoButtonTheDefault(QDialog& sheet);

} // namespace tessra::SheetKeys
