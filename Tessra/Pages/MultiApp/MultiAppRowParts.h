#pragma once

#include "InterfaceKit/TessraUICore/TessraTextTone.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppCompatibilityGrade.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppEngine.h"

#include <QString>

#include <filesystem>

class QColor;
class QHBoxLayout;
class QFont;
class QWidget;

namespace tessra {

class MultiAppIconView;
class StatusPill;
class TessraGlassPanel;
class TessraText;

/// The pieces the rows of the multi-app page's lists share.
namespace MultiAppRowParts {

/// Every row of the library and the instances lists stands this high: the instance row
/// with its signing line fits.
inline constexpr int kRowHeight = 112;
inline constexpr int kRowSpacing = 10;
/// A row's glass card and the icon at its leading edge.
inline constexpr int kRowPadding = 14;
inline constexpr int kRowCornerRadius = 12;
inline constexpr int kRowContentSpacing = 14;
inline constexpr int kRowIconSide = 64;

/// Empties `card` and starts its one row again: the icon of `iconPath`, then `texts`
/// taking the room left; the caller adds the buttons to the returned row.
[[nodiscard]] QHBoxLayout* restartRow(TessraGlassPanel& card, const std::filesystem::path& iconPath, QWidget* texts);
/// The icon of `path` at `side` from the page's icon cache.
[[nodiscard]] MultiAppIconView* applicationIcon(const QString& path, int side, QWidget* parent);
/// "badge.compatibility" with the grade's letter: A green, B blue, C orange, D and F red.
[[nodiscard]] StatusPill* compatibilityBadge(MultiAppCompatibilityGrade grade, QWidget* parent);
/// A pill of `text` in `color`.
[[nodiscard]] StatusPill* pill(const QString& text, const QColor& color, const char* name, QWidget* parent);
/// A plain-text label of `text` in `font` and `tone`, wrapping as needed.
[[nodiscard]] TessraText* text(const QString& text, const QFont& font, TessraTextTone tone, const char* name);
/// A path from the store at 10 monospaced, tertiary, on one line cut in the middle.
[[nodiscard]] QWidget* pathLabel(const std::filesystem::path& path, QWidget* parent);
/// The engine's name in the page's language.
[[nodiscard]] QString engineName(MultiAppEngine engine);
/// An isolation level's name ("L2 ...") in the page's language.
[[nodiscard]] QString isolationLevelName(int level);
/// A one-line plain-text label of text from the store.
[[nodiscard]] TessraText* line(const QString& text, const QFont& font, const char* name, QWidget* parent);

} // namespace MultiAppRowParts

} // namespace tessra
