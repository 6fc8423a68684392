#include "Platform/Qt/FileManagerReveal.h"

#include "Platform/Shell/UrlOpener.h"
#include "Platform/SystemLog.h"
#include "TessraCore/Foundation/WorkerPool.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <exception>
#include <string>
#include <system_error>

namespace tessra {
namespace fs = std::filesystem;

namespace {

QString fileURL(const fs::path& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path.string())).toString(QUrl::FullyEncoded);
}

void openWithSystem(const fs::path& folder)
{
    const std::string url = fileURL(folder).toStdString();
    WorkerPool::global().submit([url] {
        try {
            (void)UrlOpener().open(url);
        } catch (const std::exception& failure) {
            writeSystemLog(std::string("Tessra: cannot open the folder: ") + failure.what());
        }
    });
}

} // namespace

FileManagerReveal::FileManagerReveal()
    : FileManagerReveal(QDBusConnection::sessionBus(), openWithSystem)
{
}

FileManagerReveal::FileManagerReveal(QDBusConnection connection, FolderOpener openFolder)
    : m_connection(std::move(connection))
    , m_openFolder(std::move(openFolder))
{
}

void FileManagerReveal::reveal(const fs::path& item) const
{
    std::error_code error;
    const fs::path absolute = fs::absolute(item, error).lexically_normal();
    if (error)
        return;
    fs::path folder = absolute.parent_path();
    auto request = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                                                  QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    request << QStringList {fileURL(absolute)} << QString();
    // Owned by the application until the answer arrives.
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(request), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [openFolder = m_openFolder, folder = std::move(folder)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         std::error_code ignored;
                         if (finished->isError() && openFolder && fs::is_directory(folder, ignored))
                             openFolder(folder);
                     });
}

} // namespace tessra
