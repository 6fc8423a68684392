// The kit's gallery: every surface, toast and control of the interface kit in
// one window, for a person to check the look (`tessra-gallery [--dark|--light]`).
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraStyle.h"
#include "InterfaceKit/gallery/TessraGallery.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    tessra::TessraStyle::install();
    auto& appearance = tessra::TessraAppearance::shared();
    appearance.followApplicationPalette();
    if (application.arguments().contains(QStringLiteral("--dark")))
        appearance.setScheme(tessra::TessraColorScheme::dark);
    if (application.arguments().contains(QStringLiteral("--light")))
        appearance.setScheme(tessra::TessraColorScheme::light);
    tessra::TessraGallery gallery;
    gallery.show();
    return application.exec();
}
