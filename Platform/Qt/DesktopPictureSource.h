#pragma once

#include <QObject>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tessra {

/// Where the desktop's picture is set. The launcher's backdrop asks it at every reload,
/// so the answer is what the source last read and costs nothing; `refresh` reads the
/// setting again. Tests give their own. Main thread.
class DesktopPictureSource : public QObject {
    Q_OBJECT

public:
    /// The desktop's own source: `SystemDesktopPictureSource`.
    [[nodiscard]] static std::shared_ptr<DesktopPictureSource> system();

    /// The picture setting as the desktop holds it (a URI or a path); empty when there is
    /// none.
    [[nodiscard]] virtual std::string pictureLocation() = 0;
    /// Reads the setting again, now or in the background; `changed` follows when it differs.
    virtual void refresh() {}

    /// The local file of `pictureLocation()`; none for anything that is not a local file.
    [[nodiscard]] std::optional<std::filesystem::path> picturePath();

signals:
    /// The setting changed (as far as the desktop tells, or a refresh found).
    void changed();
};

} // namespace tessra
