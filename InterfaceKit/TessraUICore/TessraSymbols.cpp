/*
 * Turns a system symbol name into a tinted pixmap. A fixed table gives the theme names to try, the
 * look-up searches the icon themes on disk before asking Qt, and the first icon found is cached by
 * system name. Drawing takes that icon, scales it to device pixels and replaces its colours with
 * the requested one. The search paths and theme must be set before the first look-up, which does
 * so itself if nobody has. The installed flag and the cache are shared without a lock, so calls
 * belong on the GUI thread.
 */
#include "InterfaceKit/TessraUICore/TessraSymbols.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QStandardPaths>

#include <array>
#include <utility>

namespace tessra::TessraSymbols {
namespace {

// Searched after the current theme, and also made the current theme when the platform names none.
constexpr auto kFallbackTheme = "Adwaita";

// One table row. The order of its theme names matters: the second is tried only when the first
// gives no icon in any theme searched.
struct SymbolRow {
    const char* systemName;
    std::array<const char*, 2> themeNames;
};

// Symbolic (monochrome) icons: they take the colour the view asks for.
constexpr SymbolRow kSymbolTable[] = {
    // Toasts
    {"info.circle.fill", {"help-about-symbolic", "dialog-information-symbolic"}},
    {"checkmark.circle.fill", {"emblem-ok-symbolic", "object-select-symbolic"}},
    {"exclamationmark.triangle.fill", {"dialog-warning-symbolic", "dialog-warning"}},
    {"xmark.octagon.fill", {"dialog-error-symbolic", "process-stop-symbolic"}},
    {"xmark", {"window-close-symbolic", "process-stop-symbolic"}},
    // Controls, cards and status views
    {"puzzlepiece.extension", {"application-x-addon-symbolic", "package-x-generic-symbolic"}},
    {"shippingbox", {"package-x-generic-symbolic", "application-x-addon-symbolic"}},
    {"magnifyingglass", {"system-search-symbolic", "edit-find-symbolic"}},
    {"arrow.clockwise", {"view-refresh-symbolic", "view-refresh"}},
    {"gearshape", {"emblem-system-symbolic", "preferences-system-symbolic"}},
    {"trash", {"user-trash-symbolic", "edit-delete-symbolic"}},
    {"plus", {"list-add-symbolic", "list-add"}},
    {"square.and.arrow.down", {"document-save-symbolic", "folder-download-symbolic"}},
    {"doc.on.doc", {"edit-copy-symbolic", "edit-copy"}},
    {"doc.text", {"text-x-generic-symbolic", "x-office-document-symbolic"}},
    // Market, install and permission sheets
    {"globe.americas", {"web-browser-symbolic", "network-workgroup-symbolic"}},
    {"bolt.circle", {"thunderbolt-symbolic", "emblem-important-symbolic"}},
    {"info.circle", {"dialog-information-symbolic", "help-about-symbolic"}},
    {"arrow.down.circle", {"folder-download-symbolic", "go-down-symbolic"}},
    {"arrow.up.circle", {"software-update-available-symbolic", "go-up-symbolic"}},
    {"arrow.up.forward.app", {"send-to-symbolic", "document-send-symbolic"}},
    {"lock.shield", {"channel-secure-symbolic", "changes-prevent-symbolic"}},
    {"checkmark.shield.fill", {"emblem-ok-symbolic", "object-select-symbolic"}},
    {"tag", {"bookmark-new-symbolic", "user-bookmarks-symbolic"}},
    {"folder", {"folder-symbolic", "folder"}},
    {"tray", {"folder-open-symbolic", "folder-symbolic"}},
    {"play.fill", {"media-playback-start-symbolic", "media-playback-start"}},
    {"stop.fill", {"media-playback-stop-symbolic", "media-playback-stop"}},
    {"list.bullet", {"view-list-symbolic", "view-list-bullet-symbolic"}},
    {"square.grid.2x2", {"view-grid-symbolic", "view-app-grid-symbolic"}},
    {"ellipsis", {"view-more-horizontal-symbolic", "view-more-symbolic"}},
    {"checkmark", {"object-select-symbolic", "emblem-ok-symbolic"}},
    {"lock", {"changes-prevent-symbolic", "channel-secure-symbolic"}},
    {"person.crop.circle", {"avatar-default-symbolic", "system-users-symbolic"}},
    {"cpu", {"computer-symbolic", "computer"}},
    {"internaldrive", {"drive-harddisk-symbolic", "drive-harddisk"}},
    {"clock", {"document-open-recent-symbolic", "alarm-symbolic"}},
    {"pause.circle.fill", {"media-playback-pause-symbolic", "media-playback-pause"}},
    {"wrench.and.screwdriver", {"applications-engineering-symbolic", "preferences-other-symbolic"}},
    // Built-in tools
    {"square.grid.3x3", {"view-app-grid-symbolic", "view-grid-symbolic"}},
    {"square.on.square", {"edit-copy-symbolic", "view-dual-symbolic"}},
    // Main window
    {"house", {"go-home-symbolic", "user-home-symbolic"}},
    // Manager, home and update pages
    {"arrow.down.circle.fill", {"folder-download-symbolic", "go-down-symbolic"}},
    {"arrow.triangle.2.circlepath.circle.fill", {"emblem-synchronizing-symbolic", "view-refresh-symbolic"}},
    {"chevron.right", {"go-next-symbolic", "pan-end-symbolic"}},
    {"desktopcomputer", {"computer-symbolic", "computer"}},
    // Account page
    {"person.crop.circle.badge.questionmark", {"avatar-default-symbolic", "dialog-question-symbolic"}},
    {"qrcode", {"input-dialpad-symbolic", "dialog-password-symbolic"}},
    {"safari", {"web-browser-symbolic", "help-browser-symbolic"}},
    {"rectangle.portrait.and.arrow.right", {"system-log-out-symbolic", "application-exit-symbolic"}},
    // Application manager
    {"gearshape.2", {"applications-system-symbolic", "emblem-system-symbolic"}},
    {"arrow.up.arrow.down", {"view-sort-descending-symbolic", "view-sort-ascending-symbolic"}},
    {"app.dashed", {"application-x-executable-symbolic", "application-x-addon-symbolic"}},
    {"play.circle", {"media-playback-start-symbolic", "media-playback-start"}},
    {"xmark.circle.fill", {"window-close-symbolic", "process-stop-symbolic"}},
};

// Set by the first installation, so that look-ups do not repeat it.
bool iconThemeInstalled = false;

/// Symbolic icons of the theme are files "<name>.symbolic.png" in its size folders,
/// which Qt's own theme loader does not read without an SVG engine.
QIcon symbolicFromTheme(const QString& theme, const QString& name)
{
    // Gathers every size of one name into a single icon, so Qt can choose the file nearest to the
    // size asked for. For "list-add-symbolic" a match is
    // "16x16/<context>/list-add-symbolic.symbolic.png" under the theme's folder.
    QIcon icon;
    for (const QString& base : QIcon::themeSearchPaths()) {
        const QDir themeDir(base + QLatin1Char('/') + theme);
        if (!themeDir.exists())
            continue;
        for (const QFileInfo& sizeFolder : themeDir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // The side is the number before the first "x": "16x16" gives 16. A folder such as
            // "scalable" has no such number, gives 0 and is skipped.
            const int side = sizeFolder.fileName().section(QLatin1Char('x'), 0, 0).toInt();
            if (side <= 0)
                continue;
            for (const QFileInfo& context : QDir(sizeFolder.filePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                const QString file = context.filePath() + QLatin1Char('/') + name + QStringLiteral(".symbolic.png");
                if (QFileInfo::exists(file))
                    icon.addFile(file, QSize(side, side));
            }
        }
        // The first search path with a match wins; sizes from different paths are not mixed in one
        // icon.
        if (!icon.isNull())
            return icon;
    }
    return icon;
}

// Tries the symbolic files of the current theme, then those of the fallback theme, and only then
// Qt's own loader. A symbolic icon of the fallback theme therefore comes before an ordinary icon
// of the current one.
QIcon lookUp(const QString& name)
{
    for (const QString& theme : {QIcon::themeName(), QString::fromLatin1(kFallbackTheme)}) {
        // With an empty theme name the folder searched would be the search path itself, whose
        // subfolders are themes and not sizes.
        if (theme.isEmpty())
            continue;
        QIcon symbolic = symbolicFromTheme(theme, name);
        if (!symbolic.isNull())
            return symbolic;
    }
    // This may find a full-colour icon; its shape is still usable, because the tinting drops its
    // colours. The result is null when Qt finds nothing either.
    return QIcon::fromTheme(name);
}

} // namespace

QStringList themeNames(const QString& systemName)
{
    // A linear search that returns at the first matching row, so a second row with the same system
    // name would never be reached.
    for (const SymbolRow& row : kSymbolTable) {
        if (systemName == QLatin1String(row.systemName)) {
            QStringList names;
            for (const char* name : row.themeNames)
                names.append(QString::fromLatin1(name));
            return names;
        }
    }
    return {};
}

QStringList systemNames()
{
    QStringList names;
    for (const SymbolRow& row : kSymbolTable)
        names.append(QString::fromLatin1(row.systemName));
    return names;
}

void installIconTheme()
{
    // A direct call runs the whole installation again; the check for known paths below keeps the
    // list from growing with duplicates.
    iconThemeInstalled = true;
    QStringList paths = QIcon::themeSearchPaths();
    QStringList candidates = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                       QStandardPaths::LocateDirectory);
    candidates.append(QDir::homePath() + QStringLiteral("/.icons"));
    // New folders go to the end of the list, so the paths Qt already had keep their precedence.
    // Folders that do not exist are left out.
    for (const QString& candidate : std::as_const(candidates)) {
        if (!paths.contains(candidate) && QFileInfo(candidate).isDir())
            paths.append(candidate);
    }
    QIcon::setThemeSearchPaths(paths);
    const QString current = QIcon::themeName();
    // "hicolor" is the common base theme that applications install their own icons into, so it
    // counts as no choice of theme. Any other theme stays current, with Adwaita only filling its
    // gaps.
    if (current.isEmpty() || current == QLatin1String("hicolor"))
        QIcon::setThemeName(QString::fromLatin1(kFallbackTheme));
    else
        QIcon::setFallbackThemeName(QString::fromLatin1(kFallbackTheme));
}

QIcon icon(const QString& systemName)
{
    if (!iconThemeInstalled)
        installIconTheme();
    // Entries last as long as the process: a symbol keeps the icon of its first look-up even if
    // the theme changes afterwards.
    static QHash<QString, QIcon> cache;
    if (const auto found = cache.constFind(systemName); found != cache.cend())
        return *found;
    QIcon result;
    // An unknown system name has no theme names, so the loop does not run and the result stays
    // null.
    for (const QString& name : themeNames(systemName)) {
        result = lookUp(name);
        if (!result.isNull())
            break;
    }
    // Null results are stored too, so a missing symbol does not scan the theme folders again at
    // every paint.
    cache.insert(systemName, result);
    return result;
}

QPixmap pixmap(const QString& systemName, int pixelSize, const QColor& color, qreal devicePixelRatio)
{
    const QIcon symbol = icon(systemName);
    if (symbol.isNull() || pixelSize <= 0)
        return {};
    // All drawing below is in device pixels: 16 logical pixels at a ratio of 1.5 give a side of
    // 24.
    const int side = qRound(pixelSize * devicePixelRatio);
    QPixmap source = symbol.pixmap(QSize(side, side));
    // The theme may have no file of this exact size, and the icon may return a smaller or larger
    // pixmap. Scaling keeps the proportions, so one dimension can stay below the side.
    if (source.size() != QSize(side, side))
        source = source.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap tinted(side, side);
    // A new pixmap has undefined contents; the tinting relies on everything outside the glyph
    // having zero alpha.
    tinted.fill(Qt::transparent);
    QPainter painter(&tinted);
    // Centres a source that is not square: 24 by 16 in a side of 24 is moved down by 4.
    painter.drawPixmap(QRect(QPoint(0, 0), source.size()).translated((side - source.width()) / 2,
                                                                       (side - source.height()) / 2),
                       source);
    // From here the fill keeps only the alpha already drawn: the glyph's own colours vanish and
    // its soft edges remain. The mode must be set after the glyph is drawn and before the fill. A
    // translucent colour makes the glyph fainter in proportion.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), color);
    painter.end();
    // Set only after painting, because a ratio set earlier would scale the painter's coordinates.
    // The 24-pixel result now counts as 16 logical pixels.
    tinted.setDevicePixelRatio(devicePixelRatio);
    return tinted;
}

void paint(QPainter& painter, const QRectF& area, const QString& systemName, int pixelSize, const QColor& color,
           qreal devicePixelRatio)
{
    const QPixmap symbol = pixmap(systemName, pixelSize, color, devicePixelRatio);
    if (symbol.isNull())
        return;
    // The painter works in logical units, so centring uses the size divided by the ratio. A
    // 16-pixel symbol in a 20 by 20 area at the origin lands at (2, 2).
    const QSizeF logical = symbol.deviceIndependentSize();
    painter.drawPixmap(QPointF(area.center().x() - logical.width() / 2, area.center().y() - logical.height() / 2), symbol);
}

} // namespace tessra::TessraSymbols
