#include "Platform/Qt/X11StartupNotifier.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace tessra {
namespace {

/// A client of the X server that reads the startup messages sent to the root window.
class StartupMessageListener final {
public:
    StartupMessageListener()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection) != 0)
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &mask);
        m_begin = atom("_NET_STARTUP_INFO_BEGIN");
        m_more = atom("_NET_STARTUP_INFO");
    }
    ~StartupMessageListener() { xcb_disconnect(m_connection); }
    StartupMessageListener(const StartupMessageListener&) = delete;
    StartupMessageListener& operator=(const StartupMessageListener&) = delete;

    [[nodiscard]] bool isConnected() const { return xcb_connection_has_error(m_connection) == 0; }

    /// The next whole message, reassembled from its pieces; none after `patience`.
    std::optional<std::string> next(std::chrono::milliseconds patience = std::chrono::seconds(5))
    {
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < giveUp) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(m_connection), &std::free);
            if (!event) {
                pollfd descriptor {xcb_get_file_descriptor(m_connection), POLLIN, 0};
                ::poll(&descriptor, 1, 20);
                continue;
            }
            if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                continue;
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
            if (message->type != m_begin && message->type != m_more)
                continue;
            std::string& text = m_pending[message->window];
            if (message->type == m_begin)
                text.clear();
            const char* bytes = reinterpret_cast<const char*>(message->data.data8);
            const std::size_t length = strnlen(bytes, 20);
            text.append(bytes, length);
            if (length < 20)
                return std::exchange(text, std::string());
        }
        return std::nullopt;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        const auto cookie = xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_begin = XCB_ATOM_NONE;
    xcb_atom_t m_more = XCB_ATOM_NONE;
    std::map<xcb_window_t, std::string> m_pending;
};

TEST(X11StartupNotifier, AnnouncesAStartOnTheRootWindowAndWithdrawsAFailedOne)
{
    StartupMessageListener listener;
    if (!listener.isConnected())
        GTEST_SKIP() << "no X server";
    const auto notifier = X11StartupNotifier::connect();
    ASSERT_TRUE(notifier);
    const DesktopEntryLauncher::Startup startup {"Text \"Editor\" \\ 1", "accessories-text-editor", "/usr/bin/editor",
                                                 "/usr/share/applications/editor.desktop"};

    const std::string id = notifier->begin(startup);

    EXPECT_FALSE(id.empty());
    EXPECT_EQ(listener.next(), X11StartupNotifier::newMessage(id, 0, startup));
    EXPECT_NE(X11StartupNotifier::newMessage(id, 0, startup).find(R"(NAME="Text \"Editor\" \\ 1")"), std::string::npos);
    EXPECT_NE(notifier->begin(startup), id) << "each start has an ID of its own";
    ASSERT_TRUE(listener.next());
    notifier->cancel(id);
    EXPECT_EQ(listener.next(), "remove: ID=\"" + id + "\"");
}

} // namespace
} // namespace tessra
