#include "Platform/Qt/DesktopAnimations.h"

#include "Platform/Qt/PortalSettings.h"

namespace tessra {

bool DesktopAnimations::enabled()
{
    const std::optional<QVariant> value =
        PortalSettings::read(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"));
    return !value || value->userType() != QMetaType::Bool || value->toBool();
}

} // namespace tessra
