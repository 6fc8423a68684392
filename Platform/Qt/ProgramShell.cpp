#include "Platform/Qt/ProgramShell.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/Qt/QtMainQueue.h"
#include "Platform/Qt/QtWorkspace.h"
#include "Platform/Shell/InstanceChannel.h"
#include "Platform/Shell/UrlOpener.h"
#include "Platform/SystemLog.h"

#include <QApplication>

#include <thread>

namespace tessra {
namespace {

constexpr auto kForwardingRetryInterval = std::chrono::milliseconds(50);

} // namespace

std::string ProgramShell::runningBundleIdentifier(const std::string& fallback)
{
    const auto information = Bundle::mainInfoDictionary();
    const auto identifier = information.find("CFBundleIdentifier");
    if (identifier != information.end() && identifier->is_string() && !identifier->get_ref<const std::string&>().empty())
        return identifier->get<std::string>();
    return fallback;
}

ProgramShell::ProgramShell(int& argc, char** argv, const Identity& identity)
{
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (!UrlOpener::scheme(argument))
            m_options.push_back(argument);
        else if (auto reason = SingleInstance::refusalReason(argument))
            m_refusals.push_back(std::move(*reason));
        else
            m_launchURLs.push_back(argument);
    }
    for (const std::string& reason : m_refusals)
        writeSystemLog("Tessra: a URL given at start was not opened: " + reason);
    const std::string bundleIdentifier = runningBundleIdentifier(identity.bundleIdentifier);
    const auto folder = InstanceChannel::preparedFolder();
    m_instance = SingleInstance::claim(bundleIdentifier, folder);
    if (!m_instance) {
        forward(folder, bundleIdentifier);
        if (!m_instance)
            return;
    }

    m_application = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromStdString(identity.organizationName));
    QCoreApplication::setApplicationName(QString::fromStdString(identity.applicationName));
    m_queue = std::make_shared<QtMainQueue>();
    m_previousQueue = MainQueue::install(m_queue);
    m_previousWorkspace = Workspace::install(std::make_shared<QtWorkspace>());
    m_workspaceInstalled = true;
    m_instance->listen([this](const std::string& message) {
        if (message == kReopenMessage) {
            if (m_reopenHandler)
                m_reopenHandler();
            return;
        }
        if (m_handler)
            m_handler(message);
    });
}

ProgramShell::~ProgramShell()
{
    m_instance.reset();
    if (m_workspaceInstalled)
        Workspace::install(m_previousWorkspace);
    if (m_queue)
        MainQueue::install(m_previousQueue);
}

void ProgramShell::forward(const std::filesystem::path& folder, const std::string& bundleIdentifier)
{
    const auto socket = InstanceChannel::socketPath(folder, bundleIdentifier);
    const auto giveUp = std::chrono::steady_clock::now() + kForwardingPatience;
    const std::vector<std::string> messages = m_launchURLs.empty() ? std::vector {std::string(kReopenMessage)} : m_launchURLs;
    std::size_t delivered = 0;
    // The running instance may still be starting, or may just have ended: then this one
    // takes its place.
    while (delivered < messages.size()) {
        if (InstanceChannel::send(socket, messages[delivered])) {
            ++delivered;
            continue;
        }
        if ((m_instance = SingleInstance::claim(bundleIdentifier, folder)))
            return;
        if (std::chrono::steady_clock::now() > giveUp) {
            writeSystemLog("Tessra: the running instance of " + bundleIdentifier + " did not take the URL");
            m_forwardingStatus = 1;
            return;
        }
        std::this_thread::sleep_for(kForwardingRetryInterval);
    }
    // The running instance got the rest; the start still failed at what it was asked.
    if (!m_refusals.empty())
        m_forwardingStatus = 1;
}

void ProgramShell::setURLHandler(SingleInstance::Handler handler)
{
    m_handler = std::move(handler);
}

void ProgramShell::setReopenHandler(std::function<void()> handler)
{
    m_reopenHandler = std::move(handler);
}

int ProgramShell::exec()
{
    return m_application ? QApplication::exec() : m_forwardingStatus;
}

} // namespace tessra
