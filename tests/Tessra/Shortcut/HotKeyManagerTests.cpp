#include "Tessra/Shortcut/HotKeyManager.h"

#include "tests/Support/X11Keyboard.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <atomic>
#include <optional>

namespace tessra::test {
namespace {

using Shortcut = HotKeyManager::Shortcut;

// The modifier bits of the X server's default keymap: Alt is Mod1, Super Mod4.
constexpr std::uint16_t kAlt = XCB_MOD_MASK_1;
constexpr std::uint16_t kSuper = XCB_MOD_MASK_4;
constexpr std::uint16_t kControl = XCB_MOD_MASK_CONTROL;

/// How a key combination is typed, and how another program grabs it.
struct KeyCombination {
    Shortcut shortcut;
    std::string typed;
    xcb_keysym_t keysym;
    std::uint16_t mask;
    int qtKey;
    Qt::KeyboardModifiers qtModifiers;
};

const KeyCombination kCombinations[] = {
    {Shortcut::optionCommandSpace, "super+alt+space", XK_space, kAlt | kSuper, Qt::Key_Space, Qt::AltModifier | Qt::MetaModifier},
    {Shortcut::optionSpace, "alt+space", XK_space, kAlt, Qt::Key_Space, Qt::AltModifier},
    {Shortcut::controlSpace, "ctrl+space", XK_space, kControl, Qt::Key_Space, Qt::ControlModifier},
    {Shortcut::controlOptionL, "ctrl+alt+l", XK_l, kControl | kAlt, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier},
};

const KeyCombination& combinationOf(Shortcut shortcut)
{
    for (const auto& combination : kCombinations) {
        if (combination.shortcut == shortcut)
            return combination;
    }
    throw std::invalid_argument("not a key combination");
}

std::string name(Shortcut shortcut)
{
    return std::string(rawValue(shortcut));
}

// gtest owns the environment.
[[maybe_unused]] const auto* const keyboardEnvironment = testing::AddGlobalTestEnvironment(new KeyboardTestEnvironment);

class HotKeyManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        QSettings().clear();
        window = std::make_unique<KeyRecordingWindow>();
        ASSERT_TRUE(window->showFocused());
    }

    void TearDown() override
    {
        manager.reset();
        QSettings().clear();
    }

    /// A manager over the saved value `saved` (none: nothing saved) whose trigger counts.
    HotKeyManager& makeManager(std::optional<QString> saved)
    {
        manager.reset();
        if (saved)
            QSettings().setValue("TessraLauncherHotKey", *saved);
        manager = std::make_unique<HotKeyManager>();
        manager->setOnTrigger([this] { ++triggers; });
        triggers = 0;
        return *manager;
    }

    [[nodiscard]] static QString stored() { return QSettings().value("TessraLauncherHotKey").toString(); }

    /// Types `keys` and checks that they triggered once and reached no window.
    void expectTriggers(const std::string& keys)
    {
        SCOPED_TRACE("typing " + keys);
        const int before = triggers;
        typeKeys(keys);
        EXPECT_TRUE(eventuallyWithEvents([&] { return triggers > before; }));
        ASSERT_TRUE(window->typeMarker());
        EXPECT_EQ(triggers, before + 1);
        for (const auto& key : window->keys) {
            const bool modifierOrMarker = key.key == Qt::Key_A || key.key == Qt::Key_Shift || key.key == Qt::Key_Control
                || key.key == Qt::Key_Alt || key.key == Qt::Key_Meta || key.key == Qt::Key_Super_L;
            EXPECT_TRUE(modifierOrMarker) << "the window got key " << key.key;
        }
        window->keys.clear();
    }

    /// Types `keys` and checks that the focused window got them and nothing triggered.
    void expectReachesWindow(const std::string& keys, int qtKey, Qt::KeyboardModifiers modifiers)
    {
        SCOPED_TRACE("typing " + keys);
        const int before = triggers;
        typeKeys(keys);
        EXPECT_TRUE(eventuallyWithEvents([&] { return window->received(qtKey, modifiers, true); }));
        ASSERT_TRUE(window->typeMarker());
        EXPECT_EQ(triggers, before);
        window->keys.clear();
    }

    /// Takes the focus away from the program and gives it back, as switching to another program does.
    void reactivateProgram()
    {
        OtherXClient other;
        other.focus();
        ASSERT_TRUE(eventuallyWithEvents([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }));
        other.focus(static_cast<xcb_window_t>(window->winId()));
        ASSERT_TRUE(eventuallyWithEvents([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
    }

    std::unique_ptr<KeyRecordingWindow> window;
    std::unique_ptr<HotKeyManager> manager;
    std::atomic<int> triggers{0};
};

TEST_F(HotKeyManagerTest, SavedValueChoosesTheShortcut)
{
    struct Case {
        std::optional<QString> saved;
        Shortcut expected;
    };
    const Case cases[] = {
        {std::nullopt, Shortcut::optionCommandSpace},
        {QString("bogus"), Shortcut::optionCommandSpace},
        {QString("F4"), Shortcut::optionCommandSpace},
        {QString(""), Shortcut::optionCommandSpace},
        {QString("f4"), Shortcut::f4},
        {QString("disabled"), Shortcut::disabled},
        {QString("controlOptionL"), Shortcut::controlOptionL},
        {QString("optionSpace"), Shortcut::optionSpace},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.saved.value_or("(none)").toStdString());
        QSettings().clear();
        EXPECT_EQ(makeManager(item.saved).current(), item.expected);
    }
}

TEST_F(HotKeyManagerTest, SavedKeyCombinationTriggersTheAction)
{
    for (const auto& combination : kCombinations) {
        SCOPED_TRACE(name(combination.shortcut));
        auto& hotKeys = makeManager(QString::fromStdString(name(combination.shortcut)));
        ASSERT_TRUE(hotKeys.registerSavedShortcut());
        EXPECT_EQ(hotKeys.current(), combination.shortcut);
        EXPECT_TRUE(hotKeys.hasHotKey());
        EXPECT_FALSE(hotKeys.hasF4Interceptor());
        expectTriggers(combination.typed);
        // Registered key combinations leave F4 alone.
        expectReachesWindow("F4", Qt::Key_F4, Qt::NoModifier);
    }
}

TEST_F(HotKeyManagerTest, CombinationHeldByAnotherProgramFallsBackInOrder)
{
    struct Case {
        Shortcut saved;
        std::vector<Shortcut> held;
        std::optional<Shortcut> expected;
    };
    const Case cases[] = {
        {Shortcut::controlOptionL, {Shortcut::controlOptionL}, Shortcut::optionCommandSpace},
        {Shortcut::optionCommandSpace, {Shortcut::optionCommandSpace}, Shortcut::controlOptionL},
        {Shortcut::controlSpace, {Shortcut::controlSpace, Shortcut::optionCommandSpace}, Shortcut::controlOptionL},
        {Shortcut::optionSpace, {Shortcut::optionSpace, Shortcut::optionCommandSpace, Shortcut::controlOptionL}, std::nullopt},
        {Shortcut::controlSpace,
            {Shortcut::controlSpace, Shortcut::optionCommandSpace, Shortcut::controlOptionL, Shortcut::optionSpace},
            std::nullopt},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE("saved " + name(item.saved));
        manager.reset();
        OtherXClient other;
        for (const auto held : item.held)
            ASSERT_TRUE(other.grab(combinationOf(held).keysym, combinationOf(held).mask));
        auto& hotKeys = makeManager(QString::fromStdString(name(item.saved)));
        const bool registered = hotKeys.registerSavedShortcut();
        EXPECT_EQ(registered, item.expected.has_value());
        EXPECT_EQ(hotKeys.hasHotKey(), item.expected.has_value());
        const auto inForce = item.expected.value_or(item.saved);
        EXPECT_EQ(hotKeys.current(), inForce);
        EXPECT_EQ(stored().toStdString(), name(inForce));
        if (item.expected)
            expectTriggers(combinationOf(*item.expected).typed);
    }
}

TEST_F(HotKeyManagerTest, RefusedCombinationLeavesNoShortcutAndTheChoiceUnchanged)
{
    auto& hotKeys = makeManager(QString("controlSpace"));
    ASSERT_TRUE(hotKeys.registerShortcut(Shortcut::controlSpace));
    OtherXClient other;
    const auto& wanted = combinationOf(Shortcut::controlOptionL);
    ASSERT_TRUE(other.grab(wanted.keysym, wanted.mask));

    EXPECT_FALSE(hotKeys.registerShortcut(Shortcut::controlOptionL));
    EXPECT_EQ(hotKeys.current(), Shortcut::controlSpace);
    EXPECT_EQ(stored(), "controlSpace");
    EXPECT_FALSE(hotKeys.hasHotKey());
    expectReachesWindow("ctrl+space", Qt::Key_Space, Qt::ControlModifier);
}

TEST_F(HotKeyManagerTest, KeyTapCatchesF4AndShiftF4AndPassesOtherModifiers)
{
    struct Case {
        std::string name;
        Shortcut shortcut;
        bool dockReplaced;
    };
    const Case cases[] = {
        {"F4 chosen", Shortcut::f4, false},
        {"tile replaced, a key combination chosen", Shortcut::optionCommandSpace, true},
        {"tile replaced, no shortcut", Shortcut::disabled, true},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        auto& hotKeys = makeManager(std::nullopt);
        hotKeys.setDockReplacementActive(item.dockReplaced);
        ASSERT_TRUE(hotKeys.registerShortcut(item.shortcut));
        EXPECT_TRUE(hotKeys.hasF4Interceptor());
        expectTriggers("F4");
        expectTriggers("shift+F4");
        expectReachesWindow("ctrl+F4", Qt::Key_F4, Qt::ControlModifier);
        expectReachesWindow("alt+F4", Qt::Key_F4, Qt::AltModifier);
        expectReachesWindow("super+F4", Qt::Key_F4, Qt::MetaModifier);
    }
}

TEST_F(HotKeyManagerTest, SwallowedF4PressHasItsReleaseSwallowed)
{
    auto& hotKeys = makeManager(QString("f4"));
    ASSERT_TRUE(hotKeys.registerSavedShortcut());
    xdotool({"keydown", "F4"});
    ASSERT_TRUE(eventuallyWithEvents([&] { return triggers == 1; }));
    xdotool({"keyup", "F4"});
    ASSERT_TRUE(window->typeMarker());
    EXPECT_FALSE(window->receivedAny(Qt::Key_F4));
    EXPECT_EQ(triggers, 1);
}

TEST_F(HotKeyManagerTest, LaunchpadKeyTriggersWhenTheKeymapHasOne)
{
    OtherXClient keymap;
    if (keymap.keycode(XF86XK_LaunchB) == XCB_NO_SYMBOL)
        GTEST_SKIP() << "the keymap has no Launchpad key";
    auto& hotKeys = makeManager(QString("f4"));
    ASSERT_TRUE(hotKeys.registerSavedShortcut());
    expectTriggers("XF86LaunchB");
    expectTriggers("shift+XF86LaunchB");
}

TEST_F(HotKeyManagerTest, F4TapRunsWithoutTheLaunchpadKey)
{
    OtherXClient other;
    const auto launchpad = other.keycode(XF86XK_LaunchB);
    if (launchpad == XCB_NO_SYMBOL)
        GTEST_SKIP() << "the keymap has no Launchpad key";
    const auto keysyms = other.keysymsOf(launchpad);
    struct Case {
        std::string name;
        bool keymapHasIt;
    };
    const Case cases[] = {{"another program holds the Launchpad key", true}, {"the keymap has no Launchpad key", false}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        if (item.keymapHasIt)
            ASSERT_TRUE(other.grab(XF86XK_LaunchB, 0));
        else
            other.setKeysyms(launchpad, std::vector<xcb_keysym_t>(keysyms.size(), XCB_NO_SYMBOL));
        auto& hotKeys = makeManager(QString("f4"));
        EXPECT_TRUE(hotKeys.registerSavedShortcut());
        expectTriggers("F4");
        manager.reset();
        if (item.keymapHasIt)
            other.ungrab(XF86XK_LaunchB, 0);
        else
            other.setKeysyms(launchpad, keysyms);
    }
}

TEST_F(HotKeyManagerTest, ChoosingNoShortcutSavesItAndStopsTheTapUnlessTheTileIsReplaced)
{
    for (const bool dockReplaced : {false, true}) {
        SCOPED_TRACE(dockReplaced ? "tile replaced" : "tile in place");
        auto& hotKeys = makeManager(QString("controlSpace"));
        ASSERT_TRUE(hotKeys.registerShortcut(Shortcut::f4));
        hotKeys.setDockReplacementActive(dockReplaced);
        ASSERT_TRUE(hotKeys.registerShortcut(Shortcut::disabled));
        EXPECT_EQ(stored(), "disabled");
        EXPECT_FALSE(hotKeys.hasHotKey());
        EXPECT_EQ(hotKeys.hasF4Interceptor(), dockReplaced);
        if (dockReplaced)
            expectTriggers("F4");
        else
            expectReachesWindow("F4", Qt::Key_F4, Qt::NoModifier);
    }
}

TEST_F(HotKeyManagerTest, DisabledLauncherPluginTurnsTheTapOffButKeepsF4Chosen)
{
    for (const bool dockReplaced : {false, true}) {
        SCOPED_TRACE(dockReplaced ? "tile replaced" : "tile in place");
        auto& hotKeys = makeManager(QString("f4"));
        hotKeys.setDockReplacementActive(dockReplaced);
        ASSERT_TRUE(hotKeys.registerSavedShortcut());

        hotKeys.setLauncherPluginEnabled(false);
        EXPECT_FALSE(hotKeys.hasF4Interceptor());
        EXPECT_EQ(hotKeys.current(), Shortcut::f4);
        EXPECT_EQ(stored(), "f4");
        expectReachesWindow("F4", Qt::Key_F4, Qt::NoModifier);
        hotKeys.observeActivationForRetry();
        reactivateProgram();
        EXPECT_FALSE(hotKeys.hasF4Interceptor()) << "the activation retry leaves it off";

        hotKeys.setLauncherPluginEnabled(true);
        EXPECT_TRUE(hotKeys.hasF4Interceptor());
        expectTriggers("F4");
    }
}

TEST_F(HotKeyManagerTest, F4HeldByAnotherProgramIsRetriedWhenTheProgramBecomesActive)
{
    OtherXClient other;
    ASSERT_TRUE(other.grab(XK_F4, 0));
    auto& hotKeys = makeManager(QString("controlSpace"));
    EXPECT_FALSE(hotKeys.registerShortcut(Shortcut::f4));
    EXPECT_EQ(hotKeys.current(), Shortcut::f4);
    EXPECT_EQ(stored(), "f4");
    EXPECT_FALSE(hotKeys.hasF4Interceptor());

    reactivateProgram();
    EXPECT_FALSE(hotKeys.hasF4Interceptor()) << "F4 is still held";
    other.ungrab(XK_F4, 0);
    reactivateProgram();
    EXPECT_TRUE(hotKeys.hasF4Interceptor());
    expectTriggers("F4");
}

TEST_F(HotKeyManagerTest, UnregisterEndsEveryShortcut)
{
    auto& hotKeys = makeManager(QString("controlSpace"));
    hotKeys.setDockReplacementActive(true);
    ASSERT_TRUE(hotKeys.registerSavedShortcut());
    ASSERT_TRUE(hotKeys.hasF4Interceptor());
    hotKeys.unregister();
    EXPECT_FALSE(hotKeys.hasHotKey());
    EXPECT_FALSE(hotKeys.hasF4Interceptor());
    expectReachesWindow("ctrl+space", Qt::Key_Space, Qt::ControlModifier);
    expectReachesWindow("F4", Qt::Key_F4, Qt::NoModifier);
    EXPECT_EQ(stored(), "controlSpace");
}

} // namespace
} // namespace tessra::test
