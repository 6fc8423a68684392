#pragma once

// Map notices of the X server's top-level windows, for benchmarks that start programs.

#include <xcb/xcb.h>

#include <sys/types.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace tessra::bench {

/// Map notices of every top-level window, to tell when one of a given process shows.
class MapWatcher final {
public:
    MapWatcher()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection) != 0)
            throw std::runtime_error("no X server");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &mask);
        const char* name = "_NET_WM_PID";
        auto* reply = xcb_intern_atom_reply(m_connection,
            xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        m_pidAtom = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        xcb_flush(m_connection);
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    [[nodiscard]] int descriptor() const { return xcb_get_file_descriptor(m_connection); }

    /// Whether a window of `pid` was mapped among the notices that arrived.
    bool windowOfProcessMapped(pid_t pid)
    {
        bool mapped = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto* notice = reinterpret_cast<xcb_map_notify_event_t*>(event);
                mapped = mapped || (!notice->override_redirect && processOf(notice->window) == pid);
            }
            std::free(event);
        }
        return mapped;
    }

private:
    [[nodiscard]] pid_t processOf(xcb_window_t window) const
    {
        auto* reply = xcb_get_property_reply(m_connection,
            xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = -1;
        if (reply != nullptr && xcb_get_property_value_length(reply) == 4)
            pid = static_cast<pid_t>(*static_cast<const std::uint32_t*>(xcb_get_property_value(reply)));
        std::free(reply);
        return pid;
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
};

} // namespace tessra::bench
