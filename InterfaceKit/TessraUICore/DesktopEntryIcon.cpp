/*
 * Resolves an application's icon text to a drawable icon, either from an image file or from the
 * icon theme, and falls back to the generic icon. The theme is installed before the first theme
 * lookup.
 */
#include "InterfaceKit/TessraUICore/DesktopEntryIcon.h"

#include "InterfaceKit/TessraUICore/TessraSymbols.h"

#include <QFileInfo>
#include <QPixmap>

namespace tessra::DesktopEntryIcon {
namespace {

/// The side at which an icon is tried once, to tell a file that draws from one that does not.
constexpr int kProbeSide = 32;

void ensureIconTheme()
{
    // The static initialiser runs the installation once, however many icons are requested.
    static const bool installed = [] {
        TessraSymbols::installIconTheme();
        return true;
    }();
    (void)installed;
}

bool draws(const QIcon& icon)
{
    // An icon made from a file can be non-null although its image cannot be decoded, so only
    // rendering a pixmap shows whether it draws.
    return !icon.isNull() && !icon.pixmap(kProbeSide, kProbeSide).isNull();
}

} // namespace

QIcon genericApplicationIcon()
{
    ensureIconTheme();
    return QIcon::fromTheme(QStringLiteral("application-x-executable"));
}

QIcon icon(const std::string& iconField)
{
    // This test must come first, because front() is undefined on an empty string.
    if (iconField.empty())
        return genericApplicationIcon();
    ensureIconTheme();
    const QString name = QString::fromStdString(iconField);
    if (iconField.front() == '/') {
        if (!QFileInfo(name).isFile())
            return genericApplicationIcon();
        const QIcon file(name);
        return draws(file) ? file : genericApplicationIcon();
    }
    const QIcon themed = QIcon::fromTheme(name);
    return draws(themed) ? themed : genericApplicationIcon();
}

} // namespace tessra::DesktopEntryIcon
