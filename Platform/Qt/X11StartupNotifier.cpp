#include "Platform/Qt/X11StartupNotifier.h"

#include "Platform/Shell/ScriptStringLiteral.h"

#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tessra {
namespace {

/// A client message carries 20 bytes of the text; the first goes under the BEGIN type.
constexpr std::size_t kChunkBytes = 20;

struct ConnectionRelease {
    void operator()(xcb_connection_t* connection) const noexcept { xcb_disconnect(connection); }
};

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

/// A value of a startup message: in double quotes, with backslashes and double quotes
/// escaped, which is exactly how a script's string literal is written.
std::string quoted(const std::string& value)
{
    return scriptStringLiteral(value);
}

} // namespace

struct X11StartupNotifier::Connection {
    std::unique_ptr<xcb_connection_t, ConnectionRelease> xcb;
    int screenNumber = 0;
    xcb_window_t root = XCB_NONE;
    /// The sender's window the messages name, as the protocol asks.
    xcb_window_t window = XCB_NONE;
    xcb_atom_t beginType = XCB_ATOM_NONE;
    xcb_atom_t moreType = XCB_ATOM_NONE;
};

std::shared_ptr<X11StartupNotifier> X11StartupNotifier::connect()
{
    auto connection = std::make_unique<Connection>();
    connection->xcb.reset(xcb_connect(nullptr, &connection->screenNumber));
    xcb_connection_t* xcb = connection->xcb.get();
    if (xcb_connection_has_error(xcb) != 0)
        return nullptr;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(xcb));
    for (int index = 0; index < connection->screenNumber && screens.rem > 0; ++index)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return nullptr;
    connection->root = screens.data->root;
    connection->window = xcb_generate_id(xcb);
    xcb_create_window(xcb, XCB_COPY_FROM_PARENT, connection->window, connection->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    connection->beginType = internAtom(xcb, "_NET_STARTUP_INFO_BEGIN");
    connection->moreType = internAtom(xcb, "_NET_STARTUP_INFO");
    if (connection->beginType == XCB_ATOM_NONE || connection->moreType == XCB_ATOM_NONE)
        return nullptr;
    return std::shared_ptr<X11StartupNotifier>(new X11StartupNotifier(std::move(connection)));
}

X11StartupNotifier::X11StartupNotifier(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection))
{
}

X11StartupNotifier::~X11StartupNotifier()
{
    xcb_destroy_window(m_connection->xcb.get(), m_connection->window);
    xcb_flush(m_connection->xcb.get());
}

std::string X11StartupNotifier::newMessage(const std::string& id, int screen, const DesktopEntryLauncher::Startup& startup)
{
    std::string message = "new: ID=" + quoted(id) + " NAME=" + quoted(startup.name) + " SCREEN=" +
                          std::to_string(screen);
    if (!startup.executable.empty())
        message += " BIN=" + quoted(startup.executable);
    if (!startup.icon.empty())
        message += " ICON=" + quoted(startup.icon);
    if (!startup.file.empty())
        message += " APPLICATION_ID=" + quoted(startup.file.string());
    return message;
}

std::string X11StartupNotifier::begin(const DesktopEntryLauncher::Startup& startup)
{
    // No user event's server time is at hand here, so the ID carries none ("_TIME0").
    const std::string id = "tessra-" + std::to_string(::getpid()) + "-" + std::to_string(++m_sequence) + "_TIME0";
    send(newMessage(id, m_connection->screenNumber, startup));
    return id;
}

void X11StartupNotifier::cancel(const std::string& id)
{
    send("remove: ID=" + quoted(id));
}

void X11StartupNotifier::send(const std::string& message)
{
    const std::lock_guard guard(m_lock);
    xcb_connection_t* xcb = m_connection->xcb.get();
    // The text goes with its terminating NUL, 20 bytes a message.
    const std::size_t length = message.size() + 1;
    for (std::size_t offset = 0; offset < length; offset += kChunkBytes) {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = m_connection->window;
        event.type = offset == 0 ? m_connection->beginType : m_connection->moreType;
        const std::size_t count = std::min(kChunkBytes, length - offset);
        std::memcpy(event.data.data8, message.c_str() + offset, count);
        xcb_send_event(xcb, 0, m_connection->root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
    }
    xcb_flush(xcb);
}

} // namespace tessra
