/*
 * Types keys into an X server and checks where each one arrives: at the X11KeyGrabber's callback
 * or at a focused window that records its keys. The fixture collects the grabber's events under a
 * mutex, and the tests poll them while handling events. A key's absence is checked only after
 * something typed with or after it has arrived, since an earlier look would prove nothing.
 * OtherXClient plays a second program that competes for the same grabs.
 */
#include "Platform/Qt/X11KeyGrabber.h"

#include "tests/Support/X11Keyboard.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <mutex>

namespace tessra::test {
namespace {

using Grabber = X11KeyGrabber;
using Combination = Grabber::KeyCombination;

// The modifier bits of the X server's default keymap: Alt is Mod1, NumLock Mod2, Super Mod4.
constexpr std::uint16_t kAlt = XCB_MOD_MASK_1;
constexpr std::uint16_t kNumLock = XCB_MOD_MASK_2;
constexpr std::uint16_t kSuper = XCB_MOD_MASK_4;
// A keysym no key of the default keymap produces (U+FFFF).
constexpr std::uint32_t kUnmappedKeysym = 0x0100FFFF;

// gtest owns the environment.
[[maybe_unused]] const auto* const keyboardEnvironment = testing::AddGlobalTestEnvironment(new KeyboardTestEnvironment);

class X11KeyGrabberTest : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<KeyRecordingWindow>();
        ASSERT_TRUE(window->showFocused());
    }

    // The callback writes into this fixture, so the grabber must end before the fixture does; the
    // tests keep it in a local variable. The callback and the readers take the same mutex, so
    // events may come from another thread.
    [[nodiscard]] std::unique_ptr<Grabber> connect()
    {
        auto grabber = Grabber::connect("KeyGrabTest", [this](const Grabber::KeyEvent& event) {
            const std::lock_guard lock(mutex);
            events.push_back(event);
        });
        // ASSERT macros cannot be used in a function that returns a value. The exception fails the
        // test instead of handing it a null grabber.
        if (!grabber)
            throw std::runtime_error("no grabber");
        return grabber;
    }

    // Both the combination and the direction must match, so a press and its release are counted
    // apart.
    [[nodiscard]] std::size_t eventCount(const Combination& combination, bool pressed)
    {
        const std::lock_guard lock(mutex);
        std::size_t count = 0;
        for (const auto& event : events)
            count += event.combination == combination && event.pressed == pressed ? 1 : 0;
        return count;
    }

    [[nodiscard]] bool grabberSaw(const Combination& combination, bool pressed)
    {
        return eventuallyWithEvents([&] { return eventCount(combination, pressed) > 0; });
    }

    // Used to show that nothing reached the grabber. It does not wait, so call it after the key
    // has been seen in the window.
    [[nodiscard]] std::size_t allEvents()
    {
        const std::lock_guard lock(mutex);
        return events.size();
    }

    void clearEvents()
    {
        const std::lock_guard lock(mutex);
        events.clear();
    }

    std::unique_ptr<KeyRecordingWindow> window;
    std::mutex mutex;
    std::vector<Grabber::KeyEvent> events;
};

// One key in three forms: what is grabbed, what typeKeys sends, and the Qt key the window would
// record if the grab let it through.
struct GrabbedKey {
    Combination combination;
    std::string typed;
    int qtKey;
};

const GrabbedKey kGrabbedKeys[] = {
    {{XK_space, Grabber::alt | Grabber::super}, "super+alt+space", Qt::Key_Space},
    {{XK_space, Grabber::control}, "ctrl+space", Qt::Key_Space},
    {{XK_l, Grabber::control | Grabber::alt}, "ctrl+alt+l", Qt::Key_L},
    {{XK_F4, Grabber::noModifiers}, "F4", Qt::Key_F4},
    {{XK_F4, Grabber::shift}, "shift+F4", Qt::Key_F4},
};

TEST_F(X11KeyGrabberTest, GrabbedCombinationReachesOnlyTheGrabberWhateverTheLockKeys)
{
    // X counts lock keys as modifiers: with NumLock on, super+alt+space arrives as Mod1, Mod4 and
    // Mod2, which a grab of Mod1 and Mod4 alone does not match. Five keys in four lock states make
    // 20 rounds.
    const std::vector<std::vector<std::string>> lockStates{{}, {"Caps_Lock"}, {"Num_Lock"}, {"Caps_Lock", "Num_Lock"}};
    for (const auto& key : kGrabbedKeys) {
        for (const auto& locks : lockStates) {
            std::string lockNames;
            for (const auto& lock : locks)
                lockNames += " " + lock;
            SCOPED_TRACE(key.typed + " with lock keys on:" + lockNames);
            // The grabber of the round before has been destroyed by now, so its combinations are
            // free to be grabbed again.
            auto grabber = connect();
            ASSERT_TRUE(grabber->grab(key.combination));
            for (const auto& lock : locks)
                typeKeys(lock);
            typeKeys(key.typed);
            EXPECT_TRUE(grabberSaw(key.combination, true));
            EXPECT_TRUE(grabberSaw(key.combination, false));
            // The marker is typed after the key. Once the window has it, a key that was let
            // through would have arrived as well.
            ASSERT_TRUE(window->typeMarker());
            EXPECT_FALSE(window->receivedAny(key.qtKey));
            // Typing the lock keys again switches them off. Their state lives in the X server and
            // would otherwise carry over into the next round.
            for (const auto& lock : locks)
                typeKeys(lock);
            // Without this, grabberSaw would find the last round's events for the same key and
            // succeed at once.
            clearEvents();
            window->keys.clear();
        }
    }
}

TEST_F(X11KeyGrabberTest, OtherModifiersWithTheKeyPassToTheFocusedWindow)
{
    struct Case {
        std::string typed;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"ctrl+F4", Qt::ControlModifier},
        {"alt+F4", Qt::AltModifier},
        {"super+F4", Qt::MetaModifier},
        {"ctrl+shift+F4", Qt::ControlModifier | Qt::ShiftModifier},
    };
    // Plain and shifted F4 are both grabbed, so ctrl+shift+F4 holds a grabbed set of modifiers and
    // one more. It must still pass: the modifiers have to match exactly, lock keys aside.
    auto grabber = connect();
    ASSERT_TRUE(grabber->grab({XK_F4, Grabber::noModifiers}));
    ASSERT_TRUE(grabber->grab({XK_F4, Grabber::shift}));
    for (const auto& item : cases) {
        SCOPED_TRACE(item.typed);
        typeKeys(item.typed);
        EXPECT_TRUE(eventuallyWithEvents([&] { return window->received(Qt::Key_F4, item.modifiers, true); }));
    }
    EXPECT_EQ(allEvents(), 0U);
}

TEST_F(X11KeyGrabberTest, ReleaseOfAGrabbedPressIsSwallowedToo)
{
    auto grabber = connect();
    const Combination f4{XK_F4, Grabber::noModifiers};
    ASSERT_TRUE(grabber->grab(f4));
    // Press and release are sent apart so that the moment between them can be checked: the press
    // has arrived and no release has.
    xdotool({"keydown", "F4"});
    ASSERT_TRUE(grabberSaw(f4, true));
    EXPECT_EQ(eventCount(f4, false), 0U);
    xdotool({"keyup", "F4"});
    EXPECT_TRUE(grabberSaw(f4, false));
    ASSERT_TRUE(window->typeMarker());
    EXPECT_FALSE(window->receivedAny(Qt::Key_F4));
}

TEST_F(X11KeyGrabberTest, CombinationHeldByAnotherClientIsRefusedAndNothingOfItIsKept)
{
    const Combination combination{XK_space, Grabber::alt | Grabber::super};
    // One combination needs a grab for each lock state. Here the base mask is 8 + 64 = 72, with
    // CapsLock 74 and with NumLock 88. Another client holding just one of these must make the
    // whole grab fail.
    const std::uint16_t base = kAlt | kSuper;
    struct Case {
        std::string name;
        std::uint16_t heldMask;
    };
    const Case cases[] = {
        {"the combination", base},
        {"its CapsLock variant", static_cast<std::uint16_t>(base | XCB_MOD_MASK_LOCK)},
        {"its NumLock variant", static_cast<std::uint16_t>(base | kNumLock)},
        {"the key with any modifiers", XCB_MOD_MASK_ANY},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        OtherXClient other;
        ASSERT_TRUE(other.grab(XK_space, item.heldMask));
        auto grabber = connect();
        EXPECT_FALSE(grabber->grab(combination));
        // With the other client's grab gone and the grabber still alive, only a variant the
        // grabber had kept could hold the key back from the window.
        other.ungrab(XK_space, item.heldMask);
        // The variants the grabber did get were given back: the keys reach the window.
        typeKeys("super+alt+space");
        EXPECT_TRUE(eventuallyWithEvents([&] { return window->received(Qt::Key_Space, Qt::AltModifier | Qt::MetaModifier, true); }));
        EXPECT_EQ(allEvents(), 0U);
        window->keys.clear();
    }
}

TEST_F(X11KeyGrabberTest, GrabsEndWithUngrabAllAndWithTheGrabber)
{
    const Combination combination{XK_l, Grabber::control | Grabber::alt};
    {
        auto grabber = connect();
        ASSERT_TRUE(grabber->grab(combination));
        grabber->ungrabAll();
        typeKeys("ctrl+alt+l");
        EXPECT_TRUE(eventuallyWithEvents([&] { return window->received(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier, true); }));
        EXPECT_EQ(allEvents(), 0U);
        // Shows that the grabber still works after ungrabAll, and leaves a grab in place for its
        // destructor to end. The other client's success below depends on that.
        EXPECT_TRUE(grabber->grab(combination));
    }
    OtherXClient other;
    EXPECT_TRUE(other.grab(XK_l, XCB_MOD_MASK_CONTROL | kAlt));
}

TEST_F(X11KeyGrabberTest, KeysTheKeymapLacksCannotBeGrabbed)
{
    auto grabber = connect();
    EXPECT_TRUE(grabber->hasKey(XK_F4));
    EXPECT_FALSE(grabber->hasKey(kUnmappedKeysym));
    // A keysym without a key makes grab return false, in agreement with hasKey.
    EXPECT_FALSE(grabber->grab({kUnmappedKeysym, Grabber::noModifiers}));
}

} // namespace
} // namespace tessra::test
