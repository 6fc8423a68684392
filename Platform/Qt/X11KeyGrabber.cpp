#include "Platform/Qt/X11KeyGrabber.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <pthread.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tessra {
namespace {

// The kernel keeps at most 15 characters of a thread's name.
constexpr auto kThreadNameLength = std::size_t{15};
// Button and group bits of an event's state say nothing about the combination.
constexpr auto kModifierStateBits = std::uint16_t{0xFF};

struct FreeDeleter {
    void operator()(void* pointer) const noexcept { std::free(pointer); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

struct ConnectionDeleter {
    void operator()(xcb_connection_t* connection) const noexcept { xcb_disconnect(connection); }
};
struct KeySymbolsDeleter {
    void operator()(xcb_key_symbols_t* symbols) const noexcept { xcb_key_symbols_free(symbols); }
};

/// The key codes that produce `keysym`, in any column of the keyboard mapping.
std::vector<xcb_keycode_t> keycodesOf(xcb_key_symbols_t* symbols, xcb_keysym_t keysym)
{
    const std::unique_ptr<xcb_keycode_t, FreeDeleter> list(xcb_key_symbols_get_keycode(symbols, keysym));
    std::vector<xcb_keycode_t> keycodes;
    for (auto* code = list.get(); code != nullptr && *code != XCB_NO_SYMBOL; ++code)
        keycodes.push_back(*code);
    return keycodes;
}

void roundTrip(xcb_connection_t* connection)
{
    const XcbReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

struct X11KeyGrabber::Connection {
    struct Grab {
        xcb_keycode_t keycode = 0;
        std::uint16_t mask = 0;
        KeyCombination combination;
    };

    std::unique_ptr<xcb_connection_t, ConnectionDeleter> xcb;
    std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter> symbols;
    xcb_window_t root = XCB_NONE;
    // An unmapped window of ours; an event sent to it wakes the event thread.
    xcb_window_t wakeWindow = XCB_NONE;
    std::uint16_t altMask = 0;
    std::uint16_t superMask = 0;
    std::uint16_t numLockMask = 0;

    std::thread thread;
    std::atomic<bool> stopping{false};
    // Guards `grabs` and `symbols`: the event thread reads the grabs while callers change them.
    mutable std::mutex mutex;
    std::vector<Grab> grabs;

    /// The modifier bit of the first modifier row that holds a key producing one of `keysyms`; 0 for none.
    std::uint16_t modifierMask(const xcb_get_modifier_mapping_reply_t& mapping, std::initializer_list<xcb_keysym_t> keysyms) const
    {
        const auto* rows = xcb_get_modifier_mapping_keycodes(&mapping);
        const int perRow = mapping.keycodes_per_modifier;
        for (const auto keysym : keysyms) {
            for (const auto keycode : keycodesOf(symbols.get(), keysym)) {
                for (int row = 0; row < 8; ++row) {
                    for (int column = 0; column < perRow; ++column) {
                        if (rows[row * perRow + column] == keycode)
                            return static_cast<std::uint16_t>(1U << row);
                    }
                }
            }
        }
        return 0;
    }

    void readModifierMap()
    {
        const XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
            xcb_get_modifier_mapping_reply(xcb.get(), xcb_get_modifier_mapping(xcb.get()), nullptr));
        if (!mapping)
            return;
        altMask = modifierMask(*mapping, {XK_Alt_L, XK_Alt_R});
        superMask = modifierMask(*mapping, {XK_Super_L, XK_Super_R});
        numLockMask = modifierMask(*mapping, {XK_Num_Lock});
    }

    /// The server's modifier bits for `modifiers`; none when the keymap lacks one of them.
    std::optional<std::uint16_t> maskOf(Modifiers modifiers) const
    {
        std::uint16_t mask = 0;
        const std::array<std::pair<Modifier, std::uint16_t>, 4> roles{{
            {shift, XCB_MOD_MASK_SHIFT}, {control, XCB_MOD_MASK_CONTROL}, {alt, altMask}, {super, superMask}}};
        for (const auto& [role, bit] : roles) {
            if ((modifiers & role) == 0)
                continue;
            if (bit == 0)
                return std::nullopt;
            mask = static_cast<std::uint16_t>(mask | bit);
        }
        return mask;
    }

    /// The mask with NumLock and CapsLock taken away.
    std::uint16_t withoutLocks(std::uint16_t state) const
    {
        return static_cast<std::uint16_t>(state & kModifierStateBits & ~(XCB_MOD_MASK_LOCK | numLockMask));
    }

    std::vector<std::uint16_t> lockVariants(std::uint16_t mask) const
    {
        std::vector<std::uint16_t> variants{mask, static_cast<std::uint16_t>(mask | XCB_MOD_MASK_LOCK)};
        if (numLockMask != 0) {
            variants.push_back(static_cast<std::uint16_t>(mask | numLockMask));
            variants.push_back(static_cast<std::uint16_t>(mask | numLockMask | XCB_MOD_MASK_LOCK));
        }
        return variants;
    }
};

std::unique_ptr<X11KeyGrabber> X11KeyGrabber::connect(const std::string& threadName, Handler handler)
{
    auto connection = std::make_unique<Connection>();
    int screenNumber = 0;
    connection->xcb.reset(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection->xcb.get()) != 0)
        return nullptr;
    auto* xcb = connection->xcb.get();
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(xcb));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return nullptr;
    connection->root = screens.data->root;
    connection->symbols.reset(xcb_key_symbols_alloc(xcb));
    if (!connection->symbols)
        return nullptr;
    connection->readModifierMap();

    connection->wakeWindow = xcb_generate_id(xcb);
    xcb_create_window(xcb, XCB_COPY_FROM_PARENT, connection->wakeWindow, connection->root, -1, -1, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    roundTrip(xcb);
    if (xcb_connection_has_error(xcb) != 0)
        return nullptr;

    auto grabber = std::make_unique<X11KeyGrabber>(ConnectKey{}, std::move(connection), std::move(handler));
    grabber->start(threadName);
    return grabber;
}

X11KeyGrabber::X11KeyGrabber(ConnectKey, std::unique_ptr<Connection> connection, Handler handler)
    : m_connection(std::move(connection))
    , m_handler(std::move(handler))
{
}

X11KeyGrabber::~X11KeyGrabber()
{
    m_connection->stopping = true;
    wakeEventLoop();
    if (m_connection->thread.joinable())
        m_connection->thread.join();
}

void X11KeyGrabber::start(const std::string& threadName)
{
    m_connection->thread = std::thread([this] { runEventLoop(); });
    pthread_setname_np(m_connection->thread.native_handle(), threadName.substr(0, kThreadNameLength).c_str());
}

void X11KeyGrabber::runEventLoop()
{
    auto* xcb = m_connection->xcb.get();
    while (!m_connection->stopping) {
        // Blocks until an event arrives; null once the connection is broken.
        const XcbReply<xcb_generic_event_t> event(xcb_wait_for_event(xcb));
        if (!event)
            return;
        const auto type = static_cast<std::uint8_t>(event->response_type & 0x7F);
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            continue;
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
        dispatch(key->detail, key->state, type == XCB_KEY_PRESS);
    }
}

void X11KeyGrabber::dispatch(std::uint8_t keycode, std::uint16_t state, bool pressed)
{
    KeyEvent event{keycode, pressed, std::nullopt};
    {
        const std::lock_guard lock(m_connection->mutex);
        const auto mask = m_connection->withoutLocks(state);
        for (const auto& grab : m_connection->grabs) {
            // A release comes with the modifiers still held, which may have changed since the press.
            if (grab.keycode == keycode && (!pressed || grab.mask == mask)) {
                event.combination = grab.combination;
                break;
            }
        }
    }
    if (m_handler)
        m_handler(event);
}

void X11KeyGrabber::wakeEventLoop()
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = m_connection->wakeWindow;
    message.type = XCB_ATOM_NONE;
    auto* xcb = m_connection->xcb.get();
    xcb_send_event(xcb, 0, m_connection->wakeWindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(xcb);
}

bool X11KeyGrabber::hasKey(std::uint32_t keysym) const
{
    const std::lock_guard lock(m_connection->mutex);
    return !keycodesOf(m_connection->symbols.get(), keysym).empty();
}

bool X11KeyGrabber::grab(const KeyCombination& combination)
{
    const std::lock_guard lock(m_connection->mutex);
    auto* xcb = m_connection->xcb.get();
    const auto keycodes = keycodesOf(m_connection->symbols.get(), combination.keysym);
    const auto mask = m_connection->maskOf(combination.modifiers);
    if (keycodes.empty() || !mask)
        return false;

    std::vector<std::pair<xcb_keycode_t, std::uint16_t>> requested;
    std::vector<xcb_void_cookie_t> cookies;
    for (const auto keycode : keycodes) {
        for (const auto variant : m_connection->lockVariants(*mask)) {
            cookies.push_back(xcb_grab_key_checked(xcb, 0, m_connection->root, variant, keycode,
                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            requested.emplace_back(keycode, variant);
        }
    }
    bool refused = false;
    for (const auto cookie : cookies) {
        const XcbReply<xcb_generic_error_t> error(xcb_request_check(xcb, cookie));
        refused = refused || error != nullptr;
    }
    if (refused) {
        // Another client holds one of the variants: give back the ones we got.
        for (const auto& [keycode, variant] : requested)
            xcb_ungrab_key(xcb, keycode, m_connection->root, variant);
        roundTrip(xcb);
        return false;
    }
    for (const auto keycode : keycodes)
        m_connection->grabs.push_back({keycode, *mask, combination});
    return true;
}

void X11KeyGrabber::ungrabAll()
{
    const std::lock_guard lock(m_connection->mutex);
    auto* xcb = m_connection->xcb.get();
    for (const auto& grab : m_connection->grabs) {
        for (const auto variant : m_connection->lockVariants(grab.mask))
            xcb_ungrab_key(xcb, grab.keycode, m_connection->root, variant);
    }
    m_connection->grabs.clear();
    roundTrip(xcb);
}

} // namespace tessra
