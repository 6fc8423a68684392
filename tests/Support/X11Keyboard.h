#pragma once

// Keyboard tests on an X server of their own: key grabs are global to a server, and
// typed keys go to whichever window has the focus, so these tests share neither with
// the rest of the suite. Linked with Qt6::Widgets and xcb by the folders that use it.

#include "Platform/ToolRunner.h"
#include "tests/Support/Eventually.h"
#include "tests/Support/PrivateXServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessra::test {

/// The test program's private X server and the QApplication on it, for the whole run:
/// register one with `testing::AddGlobalTestEnvironment`.
class KeyboardTestEnvironment final : public testing::Environment {
public:
    void SetUp() override
    {
        m_server = std::make_unique<PrivateXServer>();
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
    }

    void TearDown() override
    {
        m_application.reset();
        m_server.reset();
    }

private:
    char m_name[24] = "tessra-keyboard-tests";
    char* m_argv[2] = {m_name, nullptr};
    int m_argc = 1;
    std::unique_ptr<PrivateXServer> m_server;
    std::unique_ptr<QApplication> m_application;
};

/// Waits for `condition`, handling Qt events meanwhile.
template <class Condition>
[[nodiscard]] bool eventuallyWithEvents(Condition condition)
{
    return eventually([&] {
        QCoreApplication::processEvents();
        return condition();
    });
}

/// Presses keys through the server's test extension, as `xdotool key ctrl+F4` does.
inline void xdotool(const std::vector<std::string>& arguments)
{
    const auto result = ToolRunner().run("/usr/bin/xdotool", arguments);
    if (result.status != 0)
        throw std::runtime_error("xdotool failed: " + result.standardError);
}

inline void typeKeys(const std::string& keys)
{
    xdotool({"key", keys});
}

/// A focused window that records the key events it receives.
class KeyRecordingWindow final : public QWidget {
public:
    struct Key {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        bool pressed = false;
    };

    KeyRecordingWindow()
    {
        setFocusPolicy(Qt::StrongFocus);
        resize(200, 120);
    }

    /// Shows the window and waits until it has the keyboard focus.
    [[nodiscard]] bool showFocused()
    {
        show();
        if (!eventuallyWithEvents([this] { return windowHandle() != nullptr && windowHandle()->isExposed(); }))
            return false;
        activateWindow();
        return eventuallyWithEvents([this] { return isActiveWindow(); });
    }

    [[nodiscard]] bool received(int key, Qt::KeyboardModifiers modifiers, bool pressed) const
    {
        for (const auto& seen : keys) {
            if (seen.key == key && seen.modifiers == modifiers && seen.pressed == pressed)
                return true;
        }
        return false;
    }

    [[nodiscard]] bool receivedAny(int key) const
    {
        for (const auto& seen : keys) {
            if (seen.key == key)
                return true;
        }
        return false;
    }

    /// Types "a" and waits for it: every key typed before has then been delivered.
    [[nodiscard]] bool typeMarker()
    {
        const auto before = countOf(Qt::Key_A);
        typeKeys("a");
        return eventuallyWithEvents([&] { return countOf(Qt::Key_A) >= before + 2; });
    }

    std::vector<Key> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { record(event, true); }
    void keyReleaseEvent(QKeyEvent* event) override { record(event, false); }

private:
    void record(QKeyEvent* event, bool pressed)
    {
        if (!event->isAutoRepeat())
            keys.push_back({event->key(), event->modifiers(), pressed});
    }

    [[nodiscard]] std::size_t countOf(int key) const
    {
        std::size_t count = 0;
        for (const auto& seen : keys)
            count += seen.key == key ? 1 : 0;
        return count;
    }
};

/// Another program on the same server: a connection of its own that holds key grabs,
/// given as the server's own key codes and modifier bits.
class OtherXClient final {
public:
    OtherXClient()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection.get()) != 0)
            throw std::runtime_error("no X server");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection.get())).data->root;
        m_symbols.reset(xcb_key_symbols_alloc(m_connection.get()));
    }

    [[nodiscard]] xcb_keycode_t keycode(xcb_keysym_t keysym) const
    {
        const std::unique_ptr<xcb_keycode_t, Free> codes(xcb_key_symbols_get_keycode(m_symbols.get(), keysym));
        return codes ? codes.get()[0] : XCB_NO_SYMBOL;
    }

    /// Grabs `keysym` with exactly the modifier bits `mask`; true when the server agreed.
    [[nodiscard]] bool grab(xcb_keysym_t keysym, std::uint16_t mask)
    {
        auto* connection = m_connection.get();
        const auto cookie = xcb_grab_key_checked(connection, 1, m_root, mask, keycode(keysym),
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        const std::unique_ptr<xcb_generic_error_t, Free> error(xcb_request_check(connection, cookie));
        return error == nullptr;
    }

    void ungrab(xcb_keysym_t keysym, std::uint16_t mask)
    {
        xcb_ungrab_key(m_connection.get(), keycode(keysym), m_root, mask);
        sync();
    }

    /// The keysyms the keyboard mapping gives `keycode`, one per column.
    [[nodiscard]] std::vector<xcb_keysym_t> keysymsOf(xcb_keycode_t keycode) const
    {
        auto* connection = m_connection.get();
        const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, Free> mapping(
            xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, keycode, 1), nullptr));
        if (!mapping)
            return {};
        const auto* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
        return {keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping.get())};
    }

    /// Changes the keyboard mapping of `keycode` for every client of the server.
    void setKeysyms(xcb_keycode_t keycode, const std::vector<xcb_keysym_t>& keysyms)
    {
        xcb_change_keyboard_mapping(m_connection.get(), 1, keycode, static_cast<std::uint8_t>(keysyms.size()), keysyms.data());
        sync();
    }

    /// Gives the keyboard focus to `window`, as a window manager does; none: to no window.
    void focus(std::optional<xcb_window_t> window = std::nullopt)
    {
        xcb_set_input_focus(m_connection.get(), XCB_INPUT_FOCUS_POINTER_ROOT, window.value_or(m_root), XCB_CURRENT_TIME);
        sync();
    }

private:
    struct Free {
        void operator()(void* pointer) const noexcept { std::free(pointer); }
    };
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const noexcept { xcb_disconnect(connection); }
    };
    struct FreeSymbols {
        void operator()(xcb_key_symbols_t* symbols) const noexcept { xcb_key_symbols_free(symbols); }
    };

    void sync()
    {
        auto* connection = m_connection.get();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    std::unique_ptr<xcb_connection_t, Disconnect> m_connection;
    std::unique_ptr<xcb_key_symbols_t, FreeSymbols> m_symbols;
    xcb_window_t m_root = XCB_NONE;
};

} // namespace tessra::test
