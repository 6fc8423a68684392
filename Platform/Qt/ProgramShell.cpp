#include "Platform/Qt/ProgramShell.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/Qt/QtMainQueue.h"
#include "Platform/Qt/QtWorkspace.h"
#include "Platform/Qt/X11StartupNotifier.h"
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

ProgramShell::ProgramShell(int& argc, char** argv, const Identity& identity, Options options)
{
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (!UrlOpener::scheme(argument))
            m_options.push_back(argument);
        else if (SingleInstance::isAcceptableMessage(argument))
            m_launchURLs.push_back(argument);
    }
    const std::string bundleIdentifier = runningBundleIdentifier(identity.bundleIdentifier);
    const auto folder = InstanceChannel::preparedFolder();
    m_instance = SingleInstance::claim(bundleIdentifier, folder);
    if (!m_instance) {
        forward(folder, bundleIdentifier, options);
        if (!m_instance)
            return;
    }

    m_application = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromStdString(identity.organizationName));
    QCoreApplication::setApplicationName(QString::fromStdString(identity.applicationName));
    m_queue = std::make_shared<QtMainQueue>();
    m_previousQueue = MainQueue::install(m_queue);
    m_previousWorkspace = Workspace::install(std::make_shared<QtWorkspace>());
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        m_previousStartupNotifier = DesktopEntryLauncher::installStartupNotifier(X11StartupNotifier::connect());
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
    if (m_queue) {
        DesktopEntryLauncher::installStartupNotifier(m_previousStartupNotifier);
        Workspace::install(m_previousWorkspace);
        MainQueue::install(m_previousQueue);
    }
}

void ProgramShell::forward(const std::filesystem::path& folder, const std::string& bundleIdentifier, const Options& options)
{
    const auto socket = InstanceChannel::socketPath(folder, bundleIdentifier);
    const auto giveUp = std::chrono::steady_clock::now() + kForwardingPatience;
    std::vector<std::string> messages = m_launchURLs;
    if (messages.empty() && options.reopenWithoutURLs)
        messages.emplace_back(kReopenMessage);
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
