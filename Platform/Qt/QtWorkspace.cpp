#include "Platform/Qt/QtWorkspace.h"

#include "TessraCore/Foundation/MainQueue.h"
#include "TessraCore/Foundation/WorkerPool.h"

#include <exception>
#include <utility>

namespace tessra {

QtWorkspace::QtWorkspace()
    : QtWorkspace(FileManagerReveal(), UrlOpener())
{
}

QtWorkspace::QtWorkspace(FileManagerReveal reveal, UrlOpener opener)
    : m_reveal(std::move(reveal))
    , m_opener(std::move(opener))
{
}

void QtWorkspace::reveal(const std::filesystem::path& path)
{
    const std::shared_ptr<MainQueue> queue = MainQueue::current();
    if (queue->isMainThread()) {
        m_reveal.reveal(path);
        return;
    }
    // The bus call and its answer belong to the main thread; the workspace outlives the
    // queue's work, since the program keeps it installed until the queue is gone.
    queue->post([reveal = m_reveal, path] { reveal.reveal(path); });
}

void QtWorkspace::openURL(const std::string& text)
{
    if (UrlOpener::scheme(text) == "x-apple.systempreferences")
        return;
    // Opening blocks while the URL is delivered or its handler starts.
    WorkerPool::global().submit([opener = m_opener, text] {
        try {
            (void)opener.open(text);
        } catch (const std::exception&) {
            // A workspace reports no failure.
        }
    });
}

} // namespace tessra
