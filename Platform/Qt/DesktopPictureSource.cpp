#include "Platform/Qt/DesktopPictureSource.h"

#include "Platform/Qt/DesktopPictureSettings.h"
#include "Platform/Qt/SystemDesktopPictureSource.h"

namespace tessra {

std::shared_ptr<DesktopPictureSource> DesktopPictureSource::system()
{
    return std::make_shared<SystemDesktopPictureSource>();
}

std::optional<std::filesystem::path> DesktopPictureSource::picturePath()
{
    return DesktopPictureSettings::localFile(pictureLocation());
}

} // namespace tessra
