#pragma once

#include <QDBusConnection>

#include <filesystem>
#include <functional>

namespace tessra {

/// Shows a file in the user's file manager, selected, through the freedesktop
/// `org.freedesktop.FileManager1.ShowItems` call. When the file manager answers with an
/// error, the folder that holds the item is opened instead; the item itself is never
/// opened, since opening a file runs or loads it. Main thread.
class FileManagerReveal final {
public:
    using FolderOpener = std::function<void(const std::filesystem::path& folder)>;

    /// On the session bus; the fall-back folder is opened through `UrlOpener` on a worker.
    FileManagerReveal();
    FileManagerReveal(QDBusConnection connection, FolderOpener openFolder);

    /// Sends the request and returns at once; the answer is handled on the main thread.
    void reveal(const std::filesystem::path& item) const;

private:
    QDBusConnection m_connection;
    FolderOpener m_openFolder;
};

} // namespace tessra
