/*
 * Drives the glass buttons, segmented control, text field and menu with synthetic input and checks
 * signals, focus and drawn pixels. A table of button kinds feeds the shared tests, where a fresh
 * widget is built, parented to the fixture's holder or a window's layout, and rendered to an image
 * that small pixel helpers measure. Looks are mostly compared with an earlier image of the same
 * widget rather than with stored pictures. Tests of fading hover looks must wait before grabbing,
 * and those that type into a window wait until it is active. The colour scheme and the focus
 * switch are shared across the process.
 */
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraControlLook.h"
#include "InterfaceKit/TessraUICore/TessraGlassActionButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegment.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegmentedControl.h"
#include "InterfaceKit/TessraUICore/TessraGlassTextField.h"
#include "InterfaceKit/TessraUICore/TessraMenu.h"

#include "tests/InterfaceKit/KitTestSupport.h"

#include <QDialog>
#include <QPushButton>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>
#include <functional>

namespace tessra {
namespace {

// Registration happens while static objects are initialised, so the environment is in place before
// the tests run. GoogleTest takes ownership of the object, and the pointer exists just to give the
// call a place to run.
[[maybe_unused]] const auto* const offscreen = ::testing::AddGlobalTestEnvironment(new test::OffscreenApplication(&TessraStyle::install));

using test::brightness;
using test::grabImage;

// The event goes straight to the widget and is handled before the call returns; no real pointer
// moves. A widget entered earlier therefore gets no leave event by itself, which the segmented
// hover test relies on.
void hover(QWidget* widget)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(widget, &enter);
}

// Like hover(), this starts a change of look but does not wait for it; call settle() before
// comparing pixels.
void unhover(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

/// Lets hover fades (0.15 s) finish, with room for a busy machine.
void settle()
{
    // qWait() keeps the event loop running, so fade animations advance; a plain sleep would freeze
    // them.
    QTest::qWait(500);
}

/// The most opaque pixel of an image, and the darkest (the text of a light control).
int maximumAlpha(const QImage& image)
{
    // Starting at 0 means an empty or fully transparent image reports 0.
    int maximum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            maximum = std::max(maximum, qAlpha(image.pixel(x, y)));
    return maximum;
}

/// The darkest pixel of the image laid on white: the label of a light-scheme control.
int darkestOnWhite(const QImage& image)
{
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Blends the pixel's brightness with white by its alpha. Brightness 0 at alpha 128
            // gives 255 - 128 * 255 / 255 = 127, while a fully transparent pixel gives 255
            // whatever its stored colour, so the clear area around a control never counts as dark.
            darkest = std::min(darkest, 255 - qAlpha(pixel) * (255 - brightness(pixel)) / 255);
        }
    }
    return darkest;
}

// One kind of button and what the shared tests expect of it.
struct ButtonCase {
    const char* name;
    // Returns a new button without a parent, which the caller must hand to a holder or layout. The
    // table is built during static initialisation, when no widget may be created yet, so it holds
    // functions instead of buttons.
    std::function<QAbstractButton*()> make;
    // Expected ratio of the strongest alpha when disabled to that when enabled. With 0.45, an
    // opaque label at 255 should drop to about 115.
    qreal disabledOpacity;
    bool hoverWash; // whether the pointer changes the look
};

// The order matters: the Tab test pairs a row with the button at the same index, and two focus
// tests use row 0 as their sample. A new row joins the shared tests without further code.
const ButtonCase kButtons[] = {
    {"glass button", [] { return new TessraGlassButton(QStringLiteral("Refresh"), std::nullopt, std::nullopt); }, 0.45, true},
    {"tinted glass button", [] { return new TessraGlassButton(QStringLiteral("Install"), QColor(0, 122, 255), std::nullopt); }, 0.45, true},
    {"action button", [] { return new TessraGlassActionButton(QStringLiteral("Check"), QStringLiteral("arrow.clockwise"), std::nullopt, true); }, 0.45, true},
    {"icon button", [] { return new TessraGlassIconButton(QStringLiteral("gearshape"), QStringLiteral("Settings"), 28); }, 0.35, true},
    {"segment", [] { return new TessraGlassSegment(QStringLiteral("All"), QStringLiteral("square.grid.2x2")); }, 0.45, false},
};

// Fixture whose holder owns the widgets a test makes without a window of their own.
class ControlTest : public test::KitTest {
protected:
    test::Holder holder;

    // Gives the button an owner and its preferred size. No layout does this here, and the tests
    // use the button's size for grabs, probe points and click positions.
    QAbstractButton* adopt(QAbstractButton* button)
    {
        button->setParent(holder.parent.get());
        button->resize(button->sizeHint());
        return button;
    }
};

TEST_F(ControlTest, DisabledButtonsDimAsAWholeAndIgnoreTheirAction)
{
    for (const ButtonCase& kind : kButtons) {
        SCOPED_TRACE(kind.name);
        QAbstractButton* button = adopt(kind.make());
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        // Measured on the same button before it is disabled, so the check is about the ratio and
        // does not need the label to be fully opaque.
        const int enabledAlpha = maximumAlpha(grabImage(*button, button->size()));
        button->setEnabled(false);
        const int disabledAlpha = maximumAlpha(grabImage(*button, button->size()));
        // The margin of 3 absorbs rounding: for 255 * 0.45 = 114.75, values from 112 to 117 pass.
        EXPECT_NEAR(disabledAlpha, enabledAlpha * kind.disabledOpacity, 3);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_EQ(clicks.count(), 0);
    }
}

TEST_F(ControlTest, EnabledButtonsRunTheirActionOnAClick)
{
    for (const ButtonCase& kind : kButtons) {
        SCOPED_TRACE(kind.name);
        QAbstractButton* button = adopt(kind.make());
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_EQ(clicks.count(), 1);
    }
}

// Compares one pixel before, during and after a hover. The disabled pass expects three equal
// colours, the enabled pass a change and then an exact return.
TEST_F(ControlTest, HoverShowsOnlyOnEnabledInteractiveButtons)
{
    for (const ButtonCase& kind : kButtons) {
        if (!kind.hoverWash)
            continue;
        for (const bool enabled : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (enabled ? " enabled" : " disabled"));
            QAbstractButton* button = adopt(kind.make());
            // Set before the first grab, so the dimming of a disabled button is already part of
            // the normal colour and cannot be mistaken for a hover effect.
            button->setEnabled(enabled);
            // Middle column, 3 pixels below the top: on the button's surface and away from its
            // vertically centred label.
            const QPoint probe(button->width() / 2, 3);
            const QRgb normal = grabImage(*button, button->size()).pixel(probe);
            hover(button);
            // Without the wait the grab could catch the fade at its start, where the colour still
            // equals the normal one.
            settle();
            const QRgb hovered = grabImage(*button, button->size()).pixel(probe);
            if (enabled)
                EXPECT_NE(hovered, normal);
            else
                EXPECT_EQ(hovered, normal);
            unhover(button);
            settle();
            EXPECT_EQ(grabImage(*button, button->size()).pixel(probe), normal);
        }
    }
}

TEST_F(ControlTest, PressedButtonsDrawTheirLabelFainter)
{
    for (const ButtonCase& kind : kButtons) {
        SCOPED_TRACE(kind.name);
        QAbstractButton* button = adopt(kind.make());
        const int normal = darkestOnWhite(grabImage(*button, button->size()));
        // setDown() changes the look without emitting pressed() or clicked(), so the button can be
        // grabbed while held and no action runs.
        button->setDown(true);
        const int pressed = darkestOnWhite(grabImage(*button, button->size()));
        // A fainter label leaves a higher darkest value. If the normal label measures 30, the
        // pressed one must reach at least 41.
        EXPECT_GT(pressed, normal + 10);
    }
}

TEST_F(ControlTest, TabReachesEveryButtonSpacePressesTheFocusedOneAndReturnNone)
{
    // A dialog is used because QDialog reacts to Return by clicking a default button, which could
    // close it; the last check shows that it stayed open.
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    std::vector<QAbstractButton*> buttons;
    for (const ButtonCase& kind : kButtons) {
        // The layout makes the dialog their owner, and adding them in table order gives the Tab
        // order the loop below expects.
        buttons.push_back(kind.make());
        layout->addWidget(buttons.back());
    }
    dialog.show();
    dialog.activateWindow();
    // Focus and Tab need an active window, so the test stops here if the window never becomes
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // A QSignalSpy can be neither copied nor moved, hence the pointers in the vector.
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    for (QAbstractButton* button : buttons) {
        EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
        clicks.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
    }
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        SCOPED_TRACE(kButtons[index].name);
        QAbstractButton* button = buttons[index];
        // The opening dialog may already have focused the first button, and a Tab would then skip
        // to the second. Focus is therefore set directly once, and the later buttons are reached
        // by Tab.
        if (index == 0)
            button->setFocus(Qt::TabFocusReason);
        else
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
        ASSERT_TRUE(button->hasFocus()) << "Tab goes from button to button";
        // Key_Return is the main key and Key_Enter the one on the keypad; Qt reports them
        // separately.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(button, key);
        EXPECT_EQ(clicks[index]->count(), 0) << "Return never presses the focused button";
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_EQ(clicks[index]->count(), 1) << "Space presses the focused button";
    }
    EXPECT_TRUE(dialog.isVisible()) << "Return did not accept the dialog through a button";
}

// Grabs the button before, during and after keyboard focus. A new window per kind leaves one field
// and one button, so a single Tab has a known target.
TEST_F(ControlTest, TheButtonTabReachesShowsTheAccentRingAndLosesItWithTheFocus)
{
    for (const ButtonCase& kind : kButtons) {
        SCOPED_TRACE(kind.name);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new TessraGlassTextField(QStringLiteral("Search"));
        layout->addWidget(field);
        QAbstractButton* button = kind.make();
        layout->addWidget(button);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::OtherFocusReason);
        // Taken while the field holds the focus, so this reference image cannot contain a ring.
        const QImage resting = button->grab().toImage();
        QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
        ASSERT_TRUE(button->hasFocus()) << "Tab moves from the field to the button";
        const QImage focused = button->grab().toImage();
        const QColor ring = focused.pixelColor(button->width() / 2, 1);
        const QColor accent = TessraColors::accent();
        // Adds up the differences of the three channels, leaving room for blending at the edge:
        // differences of 10, 20 and 25 make 55 and pass, while 20 each make 60 and fail.
        EXPECT_LT(std::abs(ring.red() - accent.red()) + std::abs(ring.green() - accent.green()) +
                      std::abs(ring.blue() - accent.blue()), 60)
            << "the ring's top edge is drawn in the accent colour";
        EXPECT_NE(resting.pixelColor(button->width() / 2, 1), ring);
        field->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(button->grab().toImage(), resting) << "the ring goes with the focus";
    }
}

// Focus alone must not draw the ring. Here it comes from the window being activated, in the test
// before from the Tab key, and just the latter may show it.
TEST_F(ControlTest, TheFocusAnOpeningWindowGivesItsFirstButtonShowsNoRing)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QAbstractButton* button = kButtons[0].make();
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QImage shown = button->grab().toImage();
    // Dropping the focus must leave the picture unchanged, which proves that nothing was drawn for
    // it.
    button->clearFocus();
    EXPECT_EQ(button->grab().toImage(), shown) << "no ring until the keyboard moves the focus";
}

TEST_F(ControlTest, ADisabledProminentPushButtonIsDrawnUnlikeAnEnabledOne)
{
    for (const TessraColorScheme scheme : {TessraColorScheme::light, TessraColorScheme::dark}) {
        SCOPED_TRACE(scheme == TessraColorScheme::light ? "light" : "dark");
        // The scheme is shared state, so it is set before the palette is built and the button
        // drawn.
        TessraAppearance::shared().setScheme(scheme);
        QImage images[2];
        for (const bool enabled : {true, false}) {
            auto* button = holder.make<QPushButton>(QStringLiteral("Install"));
            // Both buttons get their palette in the same way, so a difference between the images
            // comes from the enabled state.
            button->setPalette(TessraControlLook::prominentButtonPalette(button->palette()));
            button->setEnabled(enabled);
            images[enabled ? 0 : 1] = grabImage(*button, {120, 32});
        }
        // Beside the text, the fill: the accent, and a faded accent when disabled.
        const QColor enabledFill = images[0].pixelColor(8, 16);
        const QColor disabledFill = images[1].pixelColor(8, 16);
        const int difference = std::abs(enabledFill.red() - disabledFill.red()) +
                               std::abs(enabledFill.green() - disabledFill.green()) +
                               std::abs(enabledFill.blue() - disabledFill.blue());
        // The sum over three channels must exceed 60, so a change of 20 in each is too little and
        // 21 in each is enough.
        EXPECT_GT(difference, 60);
    }
}

TEST_F(ControlTest, ButtonsMadeWhileFocusIsOffTakeNone)
{
    // A process-wide switch that a button reads while it is being constructed.
    TessraControlLook::setButtonsTakeFocus(false);
    std::vector<QAbstractButton*> made;
    for (const ButtonCase& kind : kButtons)
        made.push_back(adopt(kind.make()));
    // Switched back before the checks, which shows that existing buttons keep the policy they were
    // made with. Left off, it would also make buttons in later tests unreachable by Tab.
    TessraControlLook::setButtonsTakeFocus(true);
    for (QAbstractButton* button : made)
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(adopt(kButtons[0].make())->focusPolicy(), Qt::TabFocus);
}

TEST_F(ControlTest, AButtonWithAShortcutRunsOnItsKeysOnly)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* withShortcut = new TessraGlassButton(QStringLiteral("Save"), std::nullopt, QKeySequence(Qt::CTRL | Qt::Key_S));
    auto* without = new TessraGlassButton(QStringLiteral("Other"), std::nullopt, std::nullopt);
    layout->addWidget(withShortcut);
    layout->addWidget(without);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy saved(withShortcut, &QAbstractButton::clicked);
    QSignalSpy other(without, &QAbstractButton::clicked);
    // Sent to the window instead of a button, so the key sequence itself has to find its button.
    QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    // A shortcut presses the button visibly, then clicks it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return saved.count() == 1; }, 5000));
    // Keys typed into the window, no button holding the focus.
    window.setFocusPolicy(Qt::StrongFocus);
    // Takes the focus away from the buttons. The first one may hold it since the window opened,
    // and the Space below would then press it rightly and spoil the count.
    window.setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_S);
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    // A shortcut's click arrives with a delay, so counts read at once would prove nothing; the
    // wait gives an unwanted click time to show up.
    QTest::qWait(300);
    // Still the one click from Ctrl+S: a bare S does not match the sequence.
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(other.count(), 0);
}

TEST_F(ControlTest, SizesFollowTheirPaddingAndHeight)
{
    auto* action = holder.make<TessraGlassActionButton>(QStringLiteral("Copy"), QStringLiteral("doc.on.doc"), std::nullopt, false);
    EXPECT_EQ(action->sizeHint().height(), 28);
    auto* icon = holder.make<TessraGlassIconButton>(QStringLiteral("plus"), QStringLiteral("Add"), 28);
    EXPECT_EQ(icon->sizeHint(), QSize(28, 28));
    // 12.32 is 0.44 of the button's side of 28.
    EXPECT_DOUBLE_EQ(icon->symbolSize(), 12.32);
    EXPECT_EQ(icon->accessibleName(), QStringLiteral("Add"));
    // Qt tooltips render text that looks like HTML, so the help text must arrive there escaped.
    auto* marked = holder.make<TessraGlassIconButton>(QStringLiteral("plus"), QStringLiteral("<b>Add</b>"), 28);
    EXPECT_TRUE(marked->toolTip().contains(QStringLiteral("&lt;b&gt;Add&lt;/b&gt;"))) << "the markup shows as text";
    auto* button = holder.make<TessraGlassButton>(QStringLiteral("Go"), std::nullopt, std::nullopt);
    const QFontMetrics metrics(button->font());
    // The hint is the text's size plus 24 across and 12 down: a label 20 wide and 15 high gives 44
    // × 27.
    EXPECT_EQ(button->sizeHint(), QSize(metrics.horizontalAdvance(QStringLiteral("Go")) + 24, metrics.height() + 12));
    EXPECT_EQ(button->font().pixelSize(), 12);
}

TEST_F(ControlTest, ACheckedIconButtonDrawsItsSymbolAndGlassInTheAccentColour)
{
    auto* toggle = holder.make<TessraGlassIconButton>(QStringLiteral("gearshape.2"), QStringLiteral("System"), 28);
    toggle->setCheckable(true);
    const QImage off = grabImage(*toggle, toggle->size());
    QSignalSpy toggled(toggle, &QAbstractButton::toggled);
    // click() toggles a checkable button synchronously, so state, signal count and picture can be
    // checked right after it.
    toggle->click();
    ASSERT_TRUE(toggle->isChecked());
    EXPECT_EQ(toggled.count(), 1);
    const QImage on = grabImage(*toggle, toggle->size());
    const QColor accent = TessraColors::accent();
    // Counts nearly opaque pixels within 11 of the accent in each channel. The alpha limit of 200
    // leaves out faint, translucent ones, whose stored colour says little about what is seen.
    const auto accentPixels = [&](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() > 200 && std::abs(pixel.red() - accent.red()) < 12 &&
                    std::abs(pixel.green() - accent.green()) < 12 && std::abs(pixel.blue() - accent.blue()) < 12)
                    ++count;
            }
        }
        return count;
    };
    EXPECT_EQ(accentPixels(off), 0);
    EXPECT_GT(accentPixels(on), 10) << "the symbol takes the accent colour";
    toggle->click();
    EXPECT_FALSE(toggle->isChecked());
    // The whole picture must return, so unchecking may leave no trace of the accent.
    EXPECT_EQ(grabImage(*toggle, toggle->size()), off);
}

TEST_F(ControlTest, AnIconButtonTakesANewSymbolAndHelpAndDrawsTheNewSymbol)
{
    auto* button = holder.make<TessraGlassIconButton>(QStringLiteral("arrow.clockwise"), QStringLiteral("Scan"), 30);
    const QImage before = grabImage(*button, button->size());
    button->setSymbol(QStringLiteral("arrow.triangle.2.circlepath"));
    button->setHelp(QStringLiteral("<b>Check</b>"));
    EXPECT_EQ(button->symbol(), QStringLiteral("arrow.triangle.2.circlepath"));
    // The accessible name keeps the raw text, since it is not rendered as markup; escaping applies
    // to the tooltip alone.
    EXPECT_EQ(button->accessibleName(), QStringLiteral("<b>Check</b>"));
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("&lt;b&gt;Check&lt;/b&gt;"))) << "the markup shows as text";
    EXPECT_NE(grabImage(*button, button->size()), before);
    button->setSymbol(QStringLiteral("arrow.clockwise"));
    // Going back to the first symbol restores the first picture although the help text stays
    // changed, so help has no influence on the drawing.
    EXPECT_EQ(grabImage(*button, button->size()), before);
}

TEST_F(ControlTest, AnActionButtonWithoutSurfaceHasNoGlassAndNoHover)
{
    auto* bare = holder.make<TessraGlassActionButton>(QStringLiteral("Copy"), QStringLiteral("doc.on.doc"), std::nullopt, false);
    bare->resize(bare->sizeHint());
    const QImage normal = grabImage(*bare, bare->size());
    EXPECT_EQ(qAlpha(normal.pixel(bare->width() / 2, 1)), 0) << "nothing behind the label";
    hover(bare);
    settle();
    // Compares the whole image after the fade time, so a hover effect anywhere on the button would
    // fail the test.
    EXPECT_EQ(grabImage(*bare, bare->size()), normal);
}

TEST_F(ControlTest, UntintedButtonsDrawPrimaryTextOnUntintedGlass)
{
    // Both buttons carry the same text, so their images have the same layout and differ through
    // the tint.
    auto* plain = holder.make<TessraGlassButton>(QStringLiteral("MMMM"), std::nullopt, std::nullopt);
    auto* tinted = holder.make<TessraGlassButton>(QStringLiteral("MMMM"), QColor(255, 0, 0), std::nullopt);
    const QImage plainImage = grabImage(*plain, plain->sizeHint());
    const QImage tintedImage = grabImage(*tinted, tinted->sizeHint());
    // Four pixels from the left edge at half height lies in the padding beside the label, so this
    // samples glass and no text.
    const QRgb glass = plainImage.pixel(4, plainImage.height() / 2);
    // Nearly equal red and blue mean a neutral grey; the red tint below has to push red above blue
    // at the same point.
    EXPECT_LE(std::abs(qRed(glass) - qBlue(glass)), 2) << "no tint wash";
    EXPECT_GT(qRed(tintedImage.pixel(4, tintedImage.height() / 2)), qBlue(tintedImage.pixel(4, tintedImage.height() / 2)));
    EXPECT_LT(darkestOnWhite(plainImage), 80) << "primary text is near black in the light scheme";
}

// Adds three options, given as value, label and optional symbol, for the segmented control tests.
class SegmentedTest : public ControlTest {
protected:
    std::vector<TessraGlassSegmentedControl::Option> options = {
        {QStringLiteral("all"), QStringLiteral("All"), QStringLiteral("square.grid.2x2")},
        {QStringLiteral("installed"), QStringLiteral("Installed"), std::nullopt},
        {QStringLiteral("updates"), QStringLiteral("Updates"), std::nullopt},
    };

    // Samples the fill left of the label. A transparent pixel is ruled out first because its
    // colour is not visible. After a selection change, call settle() first so a fade cannot blur
    // the answer.
    static bool showsAccent(TessraGlassSegment* segment)
    {
        const QImage image = grabImage(*segment, segment->size());
        const QColor accent = TessraColors::accent();
        const QColor pixel = image.pixelColor(6, image.height() / 2);
        return pixel.alpha() > 0 && std::abs(pixel.red() - accent.red()) < 8 && std::abs(pixel.blue() - accent.blue()) < 8;
    }
};

TEST_F(SegmentedTest, PressingASegmentSelectsItsValue)
{
    auto* control = holder.make<TessraGlassSegmentedControl>(options, QStringLiteral("all"), true);
    control->adjustSize();
    // Created after the control, so the initial selection is not counted.
    QSignalSpy changes(control, &TessraGlassSegmentedControl::selectionChanged);
    // Segment names count from zero, so "segment-2" is the third option, "updates".
    auto* updates = control->findChild<TessraGlassSegment*>(QStringLiteral("segment-2"));
    ASSERT_NE(updates, nullptr);
    QTest::mouseClick(updates, Qt::LeftButton, {}, updates->rect().center());
    EXPECT_EQ(control->selection(), QVariant(QStringLiteral("updates")));
    // Stops the test if no signal came, since reading the first entry below would be out of range.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0), QVariant(QStringLiteral("updates")));
    EXPECT_TRUE(updates->isSelected());
    EXPECT_FALSE(control->segments()[0]->isSelected());
    settle();
    EXPECT_TRUE(showsAccent(updates));
    EXPECT_FALSE(showsAccent(control->segments()[0]));

    // Pressing the selected segment keeps the value.
    QTest::mouseClick(updates, Qt::LeftButton, {}, updates->rect().center());
    EXPECT_EQ(control->selection(), QVariant(QStringLiteral("updates")));
    // The signal reports changes, so pressing the segment that is already selected adds none.
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(SegmentedTest, AValueOfNoOptionSelectsNoSegmentUntilOneIsPressed)
{
    // "missing" matches none of the three option values; the control must accept it and simply
    // show no selection.
    auto* control = holder.make<TessraGlassSegmentedControl>(options, QStringLiteral("missing"), false);
    control->adjustSize();
    for (TessraGlassSegment* segment : control->segments()) {
        EXPECT_FALSE(segment->isSelected());
        EXPECT_FALSE(showsAccent(segment));
        EXPECT_EQ(segment->focusPolicy(), Qt::TabFocus);
    }
    QTest::mouseClick(control->segments()[1], Qt::LeftButton, {}, control->segments()[1]->rect().center());
    EXPECT_TRUE(control->segments()[1]->isSelected());
}

TEST_F(SegmentedTest, AnEmptyControlIsOnlyItsPaddedRow)
{
    for (const bool surface : {true, false}) {
        auto* control = holder.make<TessraGlassSegmentedControl>(std::vector<TessraGlassSegmentedControl::Option>{}, QVariant(), surface);
        control->adjustSize();
        // With no segments just the padding is left, 8 wide and 6 high in total.
        EXPECT_EQ(control->size(), QSize(8, 6));
        // (4, 3) is the middle of the 8 × 6 row. It must be painted exactly when the control has a
        // surface, hence the comparison with the flag.
        EXPECT_EQ(qAlpha(grabImage(*control, control->size()).pixel(4, 3)) > 0, surface);
    }
}

// The control keeps one hovered value for its segments. The test sends enter and leave events in
// an unusual order to pin down how that value changes.
TEST_F(SegmentedTest, LeavingASegmentClearsTheHoverEvenAfterAnotherRecordedIt)
{
    auto* control = holder.make<TessraGlassSegmentedControl>(options, QStringLiteral("all"), true);
    control->adjustSize();
    auto* installed = control->segments()[1];
    auto* updates = control->segments()[2];
    hover(installed);
    // Guards the dereference below; an optional without a value must not be read.
    ASSERT_TRUE(control->hoveredValue());
    EXPECT_EQ(*control->hoveredValue(), QVariant(QStringLiteral("installed")));
    EXPECT_TRUE(installed->isHighlighted());
    settle();
    const QImage hovered = grabImage(*installed, installed->size());
    // No leave event was sent to the previous segment, yet the new value replaces the old one and
    // moves the highlight.
    hover(updates);
    EXPECT_EQ(*control->hoveredValue(), QVariant(QStringLiteral("updates")));
    EXPECT_FALSE(installed->isHighlighted());
    // The late leave comes from a segment that is no longer the recorded one, and it still clears
    // the value, so the highlight on the other segment goes too.
    unhover(installed);
    EXPECT_FALSE(control->hoveredValue());
    EXPECT_FALSE(updates->isHighlighted());
    settle();
    EXPECT_NE(grabImage(*installed, installed->size()), hovered);
}

TEST_F(ControlTest, AFocusedTextFieldShowsTheAccentLineAndLosesItWithFocus)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new TessraGlassTextField(QStringLiteral("Search"));
    auto* other = new TessraGlassTextField(QStringLiteral("Other"));
    layout->addWidget(field);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(field->font().pixelSize(), 13);
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Search"));

    const QPoint edge(field->width() / 2, 0);
    // The field comes first in the window and may have taken the focus on opening, so the focus is
    // moved away before the reference pixel is read.
    other->setFocus();
    QApplication::processEvents();
    const QColor unfocused = grabImage(*field, field->size()).pixelColor(edge);
    field->setFocus();
    QApplication::processEvents();
    const QColor focused = grabImage(*field, field->size()).pixelColor(edge);
    const QColor accent = TessraColors::accent();
    // Sum of the channel differences from the accent. The check asks for a colour closer to it
    // than before, not for an exact match, since the line may be blended.
    const auto distance = [&](const QColor& color) {
        return std::abs(color.red() - accent.red()) + std::abs(color.green() - accent.green()) +
               std::abs(color.blue() - accent.blue());
    };
    EXPECT_LT(distance(focused), distance(unfocused));
    // A nearly transparent pixel could have the right colour and still be invisible.
    EXPECT_GT(focused.alpha(), 150);

    QTest::keyClicks(field, QStringLiteral("notes"));
    EXPECT_EQ(field->text(), QStringLiteral("notes"));
    other->setFocus();
    QApplication::processEvents();
    // The typed text stays clear of the top edge, so this pixel can be compared even though the
    // field is no longer empty.
    EXPECT_EQ(grabImage(*field, field->size()).pixelColor(edge), unfocused);
}

/// How many pixels of `area` in `image` are clearly red.
int redPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. The area is in
    // widget coordinates, so the image needs one pixel per unit.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor color = image.pixelColor(x, y);
            // Red must lead both other channels by more than 60: (200, 130, 130) counts, (200,
            // 140, 140) does not. Greys and white never do.
            count += color.red() > color.green() + 60 && color.red() > color.blue() + 60 ? 1 : 0;
        }
    }
    return count;
}

TEST_F(ControlTest, AMenuDrawsOnlyItsEnabledDestructiveEntriesInRed)
{
    for (const TessraColorScheme scheme : {TessraColorScheme::light, TessraColorScheme::dark}) {
        SCOPED_TRACE(scheme == TessraColorScheme::dark ? "dark" : "light");
        TessraAppearance::shared().setScheme(scheme);
        TessraMenu menu;
        QAction* rename = menu.addAction(QStringLiteral("Rename"));
        QAction* remove = menu.addDestructiveAction(QStringLiteral("Delete"));
        QAction* disabled = menu.addDestructiveAction(QStringLiteral("Erase"));
        disabled->setEnabled(false);
        EXPECT_FALSE(TessraMenu::isDestructive(*rename));
        EXPECT_TRUE(TessraMenu::isDestructive(*remove));

        // popup() returns at once, whereas exec() would block until the menu closes.
        menu.popup(QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        // Grabbed after the menu is exposed, when its entries are laid out and actionGeometry()
        // matches the picture.
        const QImage image = menu.grab().toImage();
        EXPECT_GT(redPixels(image, menu.actionGeometry(remove)), 10) << "the delete entry reads in red";
        EXPECT_EQ(redPixels(image, menu.actionGeometry(rename)), 0);
        EXPECT_EQ(redPixels(image, menu.actionGeometry(disabled)), 0) << "a disabled entry keeps the dimmed text";
        menu.close();
    }
}

} // namespace
} // namespace tessra
