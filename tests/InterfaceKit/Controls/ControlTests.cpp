#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraGlassActionButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegment.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegmentedControl.h"
#include "InterfaceKit/TessraUICore/TessraGlassTextField.h"

#include "tests/InterfaceKit/KitTestSupport.h"

#include <QDialog>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>
#include <functional>

namespace tessra {
namespace {

[[maybe_unused]] const auto* const offscreen = ::testing::AddGlobalTestEnvironment(new test::OffscreenApplication(&TessraStyle::install));

using test::brightness;
using test::grabImage;

void hover(QWidget* widget)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(widget, &enter);
}

void unhover(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

/// Lets hover fades (0.15 s) finish, with room for a busy machine.
void settle()
{
    QTest::qWait(500);
}

/// The most opaque pixel of an image, and the darkest (the text of a light control).
int maximumAlpha(const QImage& image)
{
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
            darkest = std::min(darkest, 255 - qAlpha(pixel) * (255 - brightness(pixel)) / 255);
        }
    }
    return darkest;
}

struct ButtonCase {
    const char* name;
    std::function<QAbstractButton*()> make;
    qreal disabledOpacity;
    bool hoverWash; // whether the pointer changes the look
};

const ButtonCase kButtons[] = {
    {"glass button", [] { return new TessraGlassButton(QStringLiteral("Refresh"), std::nullopt, std::nullopt); }, 0.45, true},
    {"tinted glass button", [] { return new TessraGlassButton(QStringLiteral("Install"), QColor(0, 122, 255), std::nullopt); }, 0.45, true},
    {"action button", [] { return new TessraGlassActionButton(QStringLiteral("Check"), QStringLiteral("arrow.clockwise"), std::nullopt, true); }, 0.45, true},
    {"icon button", [] { return new TessraGlassIconButton(QStringLiteral("gearshape"), QStringLiteral("Settings"), 28); }, 0.35, true},
    {"segment", [] { return new TessraGlassSegment(QStringLiteral("All"), QStringLiteral("square.grid.2x2")); }, 0.45, false},
};

class ControlTest : public test::KitTest {
protected:
    test::Holder holder;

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
        const int enabledAlpha = maximumAlpha(grabImage(*button, button->size()));
        button->setEnabled(false);
        const int disabledAlpha = maximumAlpha(grabImage(*button, button->size()));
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

TEST_F(ControlTest, HoverShowsOnlyOnEnabledInteractiveButtons)
{
    for (const ButtonCase& kind : kButtons) {
        if (!kind.hoverWash)
            continue;
        for (const bool enabled : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (enabled ? " enabled" : " disabled"));
            QAbstractButton* button = adopt(kind.make());
            button->setEnabled(enabled);
            const QPoint probe(button->width() / 2, 3);
            const QRgb normal = grabImage(*button, button->size()).pixel(probe);
            hover(button);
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
        button->setDown(true);
        const int pressed = darkestOnWhite(grabImage(*button, button->size()));
        EXPECT_GT(pressed, normal + 10);
    }
}

TEST_F(ControlTest, ActivationKeysTriggerNoButtonWithoutAShortcut)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    std::vector<QAbstractButton*> buttons;
    for (const ButtonCase& kind : kButtons) {
        buttons.push_back(kind.make());
        layout->addWidget(buttons.back());
    }
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    for (QAbstractButton* button : buttons) {
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        clicks.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
    }
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Select}) {
        QTest::keyClick(dialog.windowHandle(), key);
        // Even a key sent straight to a button does nothing.
        for (QAbstractButton* button : buttons)
            QTest::keyClick(button, key);
    }
    for (const auto& spy : clicks)
        EXPECT_EQ(spy->count(), 0);
    EXPECT_TRUE(dialog.isVisible()) << "Return did not accept the dialog through a button";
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
    QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    // A shortcut presses the button visibly, then clicks it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return saved.count() == 1; }, 5000));
    QTest::keyClick(window.windowHandle(), Qt::Key_S);
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    QTest::qWait(300);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(other.count(), 0);
}

TEST_F(ControlTest, SizesFollowTheirPaddingAndHeight)
{
    auto* action = holder.make<TessraGlassActionButton>(QStringLiteral("Copy"), QStringLiteral("doc.on.doc"), std::nullopt, false);
    EXPECT_EQ(action->sizeHint().height(), 28);
    auto* icon = holder.make<TessraGlassIconButton>(QStringLiteral("plus"), QStringLiteral("Add"), 28);
    EXPECT_EQ(icon->sizeHint(), QSize(28, 28));
    EXPECT_DOUBLE_EQ(icon->symbolSize(), 12.32);
    EXPECT_EQ(icon->accessibleName(), QStringLiteral("Add"));
    auto* marked = holder.make<TessraGlassIconButton>(QStringLiteral("plus"), QStringLiteral("<b>Add</b>"), 28);
    EXPECT_TRUE(marked->toolTip().contains(QStringLiteral("&lt;b&gt;Add&lt;/b&gt;"))) << "the markup shows as text";
    auto* button = holder.make<TessraGlassButton>(QStringLiteral("Go"), std::nullopt, std::nullopt);
    const QFontMetrics metrics(button->font());
    EXPECT_EQ(button->sizeHint(), QSize(metrics.horizontalAdvance(QStringLiteral("Go")) + 24, metrics.height() + 12));
    EXPECT_EQ(button->font().pixelSize(), 12);
}

TEST_F(ControlTest, ACheckedIconButtonDrawsItsSymbolAndGlassInTheAccentColour)
{
    auto* toggle = holder.make<TessraGlassIconButton>(QStringLiteral("gearshape.2"), QStringLiteral("System"), 28);
    toggle->setCheckable(true);
    const QImage off = grabImage(*toggle, toggle->size());
    QSignalSpy toggled(toggle, &QAbstractButton::toggled);
    toggle->click();
    ASSERT_TRUE(toggle->isChecked());
    EXPECT_EQ(toggled.count(), 1);
    const QImage on = grabImage(*toggle, toggle->size());
    const QColor accent = TessraColors::accent();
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
    EXPECT_EQ(grabImage(*toggle, toggle->size()), off);
}

TEST_F(ControlTest, AnActionButtonWithoutSurfaceHasNoGlassAndNoHover)
{
    auto* bare = holder.make<TessraGlassActionButton>(QStringLiteral("Copy"), QStringLiteral("doc.on.doc"), std::nullopt, false);
    bare->resize(bare->sizeHint());
    const QImage normal = grabImage(*bare, bare->size());
    EXPECT_EQ(qAlpha(normal.pixel(bare->width() / 2, 1)), 0) << "nothing behind the label";
    hover(bare);
    settle();
    EXPECT_EQ(grabImage(*bare, bare->size()), normal);
}

TEST_F(ControlTest, UntintedButtonsDrawPrimaryTextOnUntintedGlass)
{
    auto* plain = holder.make<TessraGlassButton>(QStringLiteral("MMMM"), std::nullopt, std::nullopt);
    auto* tinted = holder.make<TessraGlassButton>(QStringLiteral("MMMM"), QColor(255, 0, 0), std::nullopt);
    const QImage plainImage = grabImage(*plain, plain->sizeHint());
    const QImage tintedImage = grabImage(*tinted, tinted->sizeHint());
    const QRgb glass = plainImage.pixel(4, plainImage.height() / 2);
    EXPECT_LE(std::abs(qRed(glass) - qBlue(glass)), 2) << "no tint wash";
    EXPECT_GT(qRed(tintedImage.pixel(4, tintedImage.height() / 2)), qBlue(tintedImage.pixel(4, tintedImage.height() / 2)));
    EXPECT_LT(darkestOnWhite(plainImage), 80) << "primary text is near black in the light scheme";
}

class SegmentedTest : public ControlTest {
protected:
    std::vector<TessraGlassSegmentedControl::Option> options = {
        {QStringLiteral("all"), QStringLiteral("All"), QStringLiteral("square.grid.2x2")},
        {QStringLiteral("installed"), QStringLiteral("Installed"), std::nullopt},
        {QStringLiteral("updates"), QStringLiteral("Updates"), std::nullopt},
    };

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
    QSignalSpy changes(control, &TessraGlassSegmentedControl::selectionChanged);
    auto* updates = control->findChild<TessraGlassSegment*>(QStringLiteral("segment-2"));
    ASSERT_NE(updates, nullptr);
    QTest::mouseClick(updates, Qt::LeftButton, {}, updates->rect().center());
    EXPECT_EQ(control->selection(), QVariant(QStringLiteral("updates")));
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
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(SegmentedTest, AValueOfNoOptionSelectsNoSegmentUntilOneIsPressed)
{
    auto* control = holder.make<TessraGlassSegmentedControl>(options, QStringLiteral("missing"), false);
    control->adjustSize();
    for (TessraGlassSegment* segment : control->segments()) {
        EXPECT_FALSE(segment->isSelected());
        EXPECT_FALSE(showsAccent(segment));
        EXPECT_EQ(segment->focusPolicy(), Qt::NoFocus);
    }
    QTest::mouseClick(control->segments()[1], Qt::LeftButton, {}, control->segments()[1]->rect().center());
    EXPECT_TRUE(control->segments()[1]->isSelected());
}

TEST_F(SegmentedTest, AnEmptyControlIsOnlyItsPaddedRow)
{
    for (const bool surface : {true, false}) {
        auto* control = holder.make<TessraGlassSegmentedControl>(std::vector<TessraGlassSegmentedControl::Option>{}, QVariant(), surface);
        control->adjustSize();
        EXPECT_EQ(control->size(), QSize(8, 6));
        EXPECT_EQ(qAlpha(grabImage(*control, control->size()).pixel(4, 3)) > 0, surface);
    }
}

TEST_F(SegmentedTest, LeavingASegmentClearsTheHoverEvenAfterAnotherRecordedIt)
{
    auto* control = holder.make<TessraGlassSegmentedControl>(options, QStringLiteral("all"), true);
    control->adjustSize();
    auto* installed = control->segments()[1];
    auto* updates = control->segments()[2];
    hover(installed);
    ASSERT_TRUE(control->hoveredValue());
    EXPECT_EQ(*control->hoveredValue(), QVariant(QStringLiteral("installed")));
    EXPECT_TRUE(installed->isHighlighted());
    settle();
    const QImage hovered = grabImage(*installed, installed->size());
    hover(updates);
    EXPECT_EQ(*control->hoveredValue(), QVariant(QStringLiteral("updates")));
    EXPECT_FALSE(installed->isHighlighted());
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
    other->setFocus();
    QApplication::processEvents();
    const QColor unfocused = grabImage(*field, field->size()).pixelColor(edge);
    field->setFocus();
    QApplication::processEvents();
    const QColor focused = grabImage(*field, field->size()).pixelColor(edge);
    const QColor accent = TessraColors::accent();
    const auto distance = [&](const QColor& color) {
        return std::abs(color.red() - accent.red()) + std::abs(color.green() - accent.green()) +
               std::abs(color.blue() - accent.blue());
    };
    EXPECT_LT(distance(focused), distance(unfocused));
    EXPECT_GT(focused.alpha(), 150);

    QTest::keyClicks(field, QStringLiteral("notes"));
    EXPECT_EQ(field->text(), QStringLiteral("notes"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(grabImage(*field, field->size()).pixelColor(edge), unfocused);
}

} // namespace
} // namespace tessra
