#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tessra {

/// System-wide key grabs on the X server named by DISPLAY, in place of global hot
/// keys and keyboard event taps. Each grabber has its own connection and its own
/// thread that reads the connection's events and hands the grabbed keys to its
/// handler. A grabbed press and its release reach no other client.
class X11KeyGrabber final {
public:
    /// Modifier keys by role; the server's modifier map says which bit each one is.
    enum Modifier : std::uint8_t {
        noModifiers = 0,
        shift = 1 << 0,
        control = 1 << 1,
        alt = 1 << 2,
        super = 1 << 3,
    };
    using Modifiers = std::uint8_t;

    /// A key, named by its keysym (`XK_space`), with the modifiers held.
    struct KeyCombination {
        std::uint32_t keysym = 0;
        Modifiers modifiers = noModifiers;

        friend bool operator==(const KeyCombination&, const KeyCombination&) = default;
    };

    struct KeyEvent {
        /// The server's key code of the key.
        std::uint8_t keycode = 0;
        bool pressed = false;
        /// The grab the event belongs to; none for another key pressed or released
        /// while a grabbed key is held (the keyboard stays grabbed until its release).
        std::optional<KeyCombination> combination;
    };

    /// Called on the grabber's thread for every key event of its grabs.
    using Handler = std::function<void(const KeyEvent&)>;

    /// Opens a connection of its own and starts the event thread, named `threadName`
    /// (cut to the system's 15 characters). Nothing when no X server can be reached.
    [[nodiscard]] static std::unique_ptr<X11KeyGrabber> connect(const std::string& threadName, Handler handler);

    /// Stops the thread and closes the connection, which ends every grab of it.
    /// No handler call runs or follows once this returns.
    ~X11KeyGrabber();

    X11KeyGrabber(const X11KeyGrabber&) = delete;
    X11KeyGrabber& operator=(const X11KeyGrabber&) = delete;

    /// Whether the keyboard mapping has a key that produces `keysym`.
    [[nodiscard]] bool hasKey(std::uint32_t keysym) const;

    /// Grabs the combination on every key that produces its keysym, together with its
    /// NumLock and CapsLock variants, all or nothing. False when the keymap has no such
    /// key or modifier, or when the server refuses a grab because another client holds
    /// that combination. Waits for the server's answer.
    [[nodiscard]] bool grab(const KeyCombination& combination);

    /// Ends every grab of this grabber. Waits until the server has done so.
    void ungrabAll();

    /// Whether programs may watch the keyboard. X11 has no such permission: any client
    /// may grab keys, so this is always true.
    [[nodiscard]] static bool isInputMonitoringTrusted() noexcept { return true; }

private:
    struct Connection;
    // Lets `connect` alone build a grabber, through std::make_unique.
    struct ConnectKey {
        explicit ConnectKey() = default;
    };

public:
    X11KeyGrabber(ConnectKey, std::unique_ptr<Connection> connection, Handler handler);

private:
    void start(const std::string& threadName);
    void runEventLoop();
    void dispatch(std::uint8_t keycode, std::uint16_t state, bool pressed);
    void wakeEventLoop();

    const std::unique_ptr<Connection> m_connection;
    const Handler m_handler;
};

} // namespace tessra
