/*
 * Connects the launcher's shortcut, Dock tile, icon size and grouping to their widgets. A user's
 * choice goes from a widget signal to the hot-key manager, the launcher settings or the Dock, and
 * the widgets then show the outcome. In the other direction reloadState() copies the stored values
 * into the widgets with their signals blocked, so showing a value never stores it. Dock reads and
 * changes run through runAsync() and may overlap: one counter keeps the button disabled while work
 * is pending, another drops reads that a change made stale.
 */
#include "Tessra/Pages/LauncherSettings/LauncherSettingsPage.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraDivider.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegmentedControl.h"
#include "InterfaceKit/TessraUICore/TessraSettingsHint.h"
#include "InterfaceKit/TessraUICore/TessraSettingsRow.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Platform/Qt/RunAsync.h"
#include "Tessra/Dock/ProgramDock.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/Common/PageText.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/Common/ToolPageToasts.h"
#include "Tessra/Pages/LauncherSettings/LauncherSettingsText.h"
#include "Tessra/Pages/LauncherSettings/LauncherShortcutPicker.h"
#include "Tessra/Shell/AppDelegate.h"
#include "Tessra/Shell/DockIntegration.h"
#include "Tessra/Shell/LauncherControl.h"
#include "TessraBuiltins/WindowErrorText.h"
#include "TessraCore/Foundation/NotificationCenter.h"
#include "TessraCore/Host/PluginRegistry.h"

#include <QHBoxLayout>
#include <QSettings>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <string>
#include <utility>

namespace tessra {
namespace {

constexpr int kToolbarButtonSize = 28;
constexpr int kSizeValueWidth = 48;

void postNotification(std::string_view name)
{
    NotificationCenter::defaultCenter().post(std::string(name));
}

/// Runs `work` on the page on the main thread: at once when posted there, else queued.
template <class Work>
void onPage(QObject* page, Work work)
{
    // The page is the context of the call, so a queued call is discarded if the page is destroyed
    // first.
    QMetaObject::invokeMethod(page, std::move(work));
}

// The text that identifies a segment, used both to fill the control and to read its selection
// back. It is read as a C string, so the raw value must be null-terminated.
QString groupingValue(LauncherSettings::GroupingMode mode)
{
    return QString::fromUtf8(rawValue(mode).data());
}

TessraText* makeCallout(const QString& text, QWidget* parent)
{
    auto* label = new TessraText(text, parent);
    label->setTextFont(TessraFonts::callout());
    label->setTone(TessraTextTone::secondary);
    return label;
}

/// A settings row and its hint, as one section.
QWidget* makeSection(const char* titleKey, QWidget* content, const char* hintKey, QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new TessraSettingsRow(LauncherSettingsText::string(titleKey), LauncherSettingsPage::kLabelWidth,
                                            content, section));
    column->addWidget(new TessraSettingsHint(LauncherSettingsText::string(hintKey), section));
    return section;
}

QWidget* makeRow(QWidget* parent, int spacing)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return row;
}

} // namespace

// Builds the widgets first and registers the observers last, because the notification handlers
// write to those widgets. Without a model there is no toast center and m_toasts stays null. Icon
// size, grouping and Dock state keep their defaults until the first show reads them.
LauncherSettingsPage::LauncherSettingsPage(TessraAppModel* model, PageToolbar* toolbar, HotKeyManager& hotKeys,
                                           std::shared_ptr<DockIntegration> dock, QWidget* parent)
    : QWidget(parent)
    , m_toasts(model != nullptr ? &model->toasts() : nullptr)
    , m_hotKeys(hotKeys)
    , m_dock(dock != nullptr ? std::move(dock) : ProgramDock::shared())
{
    setObjectName(QStringLiteral("toolPage.builtin.launcher"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // Assigned back so that the next line can dereference it even when the caller passed null.
    toolbar = PageToolbar::givenOrAdded(toolbar, *column);
    addToolbarButton(*toolbar);

    // A braced list is evaluated from left to right, so the sections are made in the order they
    // appear. The loop puts a divider before each but the first: four sections, three dividers.
    const auto sections = {makeShortcutSection(), makeDockSection(), makeIconSizeSection(), makeGroupingSection()};
    bool first = true;
    for (QWidget* section : sections) {
        if (!first)
            column->addWidget(new TessraDivider(this));
        column->addWidget(section);
        first = false;
    }
    column->addStretch(1);
    observeNotifications();
}

LauncherSettingsPage::~LauncherSettingsPage() = default;

// Position 0 is the minimum size and each step adds 8, so position 3 is the minimum plus 24 and
// the last, 8, the minimum plus 64.
int LauncherSettingsPage::iconSizeAt(int index) noexcept
{
    return static_cast<int>(LauncherSettings::kMinimumIconSize) + kSizeStep * index;
}

// Clamps first, then rounds to the nearest step, with halves going up. A clamped size 20 above the
// minimum lies at 20 / 8 = 2.5 and gives position 3; one 19 above lies at 2.375 and gives 2.
int LauncherSettingsPage::indexNearest(double size) noexcept
{
    const double clamped = LauncherSettings::clampedIconSize(size);
    return static_cast<int>(std::lround((clamped - LauncherSettings::kMinimumIconSize) / kSizeStep));
}

QWidget* LauncherSettingsPage::makeShortcutSection()
{
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_picker = new LauncherShortcutPicker(m_hotKeys.current(), holder);
    // The picker only announces a choice; applyShortcut() decides what takes effect and sets the
    // picker to it.
    connect(m_picker, &LauncherShortcutPicker::chosen, this, &LauncherSettingsPage::applyShortcut);
    column->addWidget(makeSection("settings.shortcut", m_picker, "settings.shortcut.hint", holder));
    m_note = new TessraText(QString(), holder);
    m_note->setObjectName(QStringLiteral("launcherSettings.note"));
    m_note->setTextFont(TessraFonts::caption());
    m_note->setColor(TessraColors::orange(TessraAppearance::shared().scheme()));
    m_note->setMaximumLines(0);
    column->addWidget(m_note);
    // There is no message yet, so this hides the empty note.
    showNote();
    return holder;
}

QWidget* LauncherSettingsPage::makeDockSection()
{
    QWidget* row = makeRow(this, 10);
    m_dockStatus = makeCallout(QString(), row);
    m_dockStatus->setObjectName(QStringLiteral("launcherSettings.dockStatus"));
    m_dockStatus->setWordWrap(false);
    row->layout()->addWidget(m_dockStatus);
    m_dockButton = new TessraGlassButton(QString(), std::nullopt, std::nullopt, row);
    m_dockButton->setObjectName(QStringLiteral("launcherSettings.dockButton"));
    row->layout()->addWidget(m_dockButton);
    connect(m_dockButton, &QAbstractButton::clicked, this, &LauncherSettingsPage::askDockAction);
    // Fills in the label and button, both made without text, so it must come after both exist.
    // Until a Dock read has finished they show the system tile.
    showDockState();
    return makeSection("settings.dock", row, "settings.dock.hint", this);
}

QWidget* LauncherSettingsPage::makeIconSizeSection()
{
    QWidget* row = makeRow(this, 10);
    m_slider = new QSlider(Qt::Horizontal, row);
    m_slider->setObjectName(QStringLiteral("launcherSettings.iconSize"));
    // The slider counts positions, not sizes: 0 to 8 inclusive, nine in all.
    m_slider->setRange(0, kSizeSteps);
    m_slider->setPageStep(1);
    m_slider->setFixedWidth(kSliderWidth);
    row->layout()->addWidget(m_slider);
    m_sizeValue = new TessraText(QString(), row);
    m_sizeValue->setObjectName(QStringLiteral("launcherSettings.iconSizeValue"));
    m_sizeValue->setTextFont(PageFonts::monospaced(12));
    m_sizeValue->setTone(TessraTextTone::secondary);
    m_sizeValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sizeValue->setFixedWidth(kSizeValueWidth);
    row->layout()->addWidget(m_sizeValue);
    auto* reset = new TessraGlassButton(LauncherSettingsText::string("action.reset"), std::nullopt, std::nullopt, row);
    reset->setObjectName(QStringLiteral("launcherSettings.resetIconSize"));
    row->layout()->addWidget(reset);
    // valueChanged also fires when code moves the slider, which is why showIconSize() blocks it.
    connect(m_slider, &QSlider::valueChanged, this, [this](int index) { storeIconSize(iconSizeAt(index)); });
    // Stores the default directly instead of moving the slider, so the default need not fall on a
    // slider position.
    connect(reset, &QAbstractButton::clicked, this, [this] { storeIconSize(LauncherSettings::kDefaultIconSize); });
    return makeSection("settings.iconSize", row, "settings.iconSize.hint", this);
}

QWidget* LauncherSettingsPage::makeGroupingSection()
{
    using Mode = LauncherSettings::GroupingMode;
    m_grouping = new TessraGlassSegmentedControl(
        {{groupingValue(Mode::custom), LauncherSettingsText::string("grouping.custom"), QStringLiteral("square.grid.2x2")},
         {groupingValue(Mode::category), LauncherSettingsText::string("grouping.category"),
          QStringLiteral("square.stack.3d.up")}},
        groupingValue(m_groupingMode), true, this);
    m_grouping->setObjectName(QStringLiteral("launcherSettings.grouping"));
    m_grouping->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_grouping, &TessraGlassSegmentedControl::selectionChanged, this, [this](const QVariant& value) {
        // Only the category value selects that mode; anything else counts as custom.
        changeGrouping(value.toString() == groupingValue(Mode::category) ? Mode::category : Mode::custom);
    });
    return makeSection("settings.grouping", m_grouping, "settings.grouping.hint", this);
}

void LauncherSettingsPage::addToolbarButton(PageToolbar& toolbar)
{
    auto* open = new TessraGlassIconButton(QStringLiteral("square.grid.2x2"),
                                           LauncherSettingsText::string("action.openLauncher"), kToolbarButtonSize,
                                           &toolbar);
    open->setObjectName(QStringLiteral("launcherSettings.openLauncher"));
    toolbar.addTrailing(open);
    // The delegate answers by toggling the launcher.
    connect(open, &QAbstractButton::clicked, this,
            [] { postNotification(LauncherControl::kShowRequestedNotification); });
}

// Both handlers go through onPage(), since widgets may only be touched on the main thread. The
// page posts the config-changed notification too, so its own changes can lead back here to a
// reload.
void LauncherSettingsPage::observeNotifications()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    m_configObserver = center.addObserver(std::string(LauncherControl::kConfigChangedNotification),
                                          [this](const Notification&) { onPage(this, [this] { reloadState(); }); });
    // The delegate replaces or restores the tile when the launchpad plug-in is switched.
    m_registryObserver = center.addObserver(std::string(PluginRegistry::didChangeNotification),
                                            [this](const Notification&) { onPage(this, [this] { reloadDockState(); }); });
}

void LauncherSettingsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window
    // returns; only a show by the program itself reloads.
    if (!event->spontaneous())
        reloadState();
}

void LauncherSettingsPage::reloadState()
{
    {
        // Keeps the picker from reporting the value set here as a choice by the user; the grouping
        // control below is blocked for the same reason.
        const QSignalBlocker blocker(m_picker);
        m_picker->setShortcut(m_hotKeys.current());
    }
    showIconSize(LauncherSettings::storedIconSize());
    m_groupingMode = LauncherSettings::storedGroupingMode();
    {
        const QSignalBlocker blocker(m_grouping);
        m_grouping->setSelection(groupingValue(m_groupingMode));
    }
    // Only starts a read. The other values are in place when reloadState() returns, the Dock state
    // follows later.
    reloadDockState();
}

// Asks the manager for the shortcut and shows whatever it then holds. If F4 is refused, the page
// explains the permission and announces nothing. If another shortcut is refused, it falls back to
// Option-Command-Space, and the note names both the requested shortcut and the one now current.
// Success clears an earlier note.
void LauncherSettingsPage::applyShortcut(HotKeyManager::Shortcut requested)
{
    using Shortcut = HotKeyManager::Shortcut;
    if (requested == m_hotKeys.current()) {
        // Needed although nothing changed: choosing the checked menu entry unchecks it, and this
        // restores the check mark.
        m_picker->setShortcut(requested);
        return;
    }
    m_statusMessage.reset();
    if (!m_hotKeys.registerShortcut(requested)) {
        if (requested == Shortcut::f4) {
            // The manager keeps F4 and takes the key once it is free.
            m_picker->setShortcut(m_hotKeys.current());
            m_statusMessage = LauncherSettingsText::string("settings.shortcut.f4Permission");
            showNote();
            return;
        }
        (void)m_hotKeys.registerShortcut(Shortcut::optionCommandSpace);
        // The second label is read from the manager after the fallback attempt, so it names the
        // shortcut actually held, not the one hoped for.
        m_statusMessage = LauncherSettingsText::format(
            "settings.shortcut.conflict", {LauncherShortcutPicker::label(requested).toStdString(),
                                           LauncherShortcutPicker::label(m_hotKeys.current()).toStdString()});
    }
    m_picker->setShortcut(m_hotKeys.current());
    showNote();
    // Also sent after a fallback, since the current shortcut may then have changed as well. It
    // comes last because the page listens too and may reload within the call.
    postNotification(LauncherControl::kConfigChangedNotification);
}

void LauncherSettingsPage::showNote()
{
    m_note->setText(m_statusMessage.value_or(QString()));
    m_note->setVisible(m_statusMessage.has_value());
}

void LauncherSettingsPage::storeIconSize(double size)
{
    // The settings receive the size as given; the widgets show it clamped.
    LauncherSettings::setIconSize(size);
    showIconSize(LauncherSettings::clampedIconSize(size));
}

// The slider can only show the nearest position, while the text gives the size rounded to a whole
// number. A size 20 above the minimum puts the slider at position 3, which stands for 24 above,
// yet the text still shows the 20.
void LauncherSettingsPage::showIconSize(double size)
{
    m_iconSize = size;
    {
        // Without this, setValue() would emit valueChanged and the snapped size would overwrite
        // the stored one.
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(indexNearest(size));
    }
    m_sizeValue->setText(PageText::formatted("launcher.iconSize.value", {static_cast<int>(std::lround(size))}));
}

void LauncherSettingsPage::changeGrouping(LauncherSettings::GroupingMode mode)
{
    if (mode == m_groupingMode)
        return;
    m_groupingMode = mode;
    // Stored before the notification, so that whoever reads the settings in response finds the new
    // mode.
    LauncherSettings::setGroupingMode(mode);
    postNotification(LauncherControl::kConfigChangedNotification);
}

void LauncherSettingsPage::askDockAction()
{
    // One question at a time: a further click while it is open does nothing.
    if (m_dialog && m_dialog->isVisible())
        return;
    // Fixed when the question opens and captured below, so what is carried out matches the wording
    // the user confirmed even if the Dock state is reloaded meanwhile.
    const auto action = m_dockReplaced ? LauncherDockDialog::Action::restore : LauncherDockDialog::Action::replace;
    m_dialog = new LauncherDockDialog(action, this);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A closed question is gone for the page at once, though Qt deletes it later.
    connect(m_dialog, &QDialog::finished, this, [this] { m_dialog = nullptr; });
    connect(m_dialog, &QDialog::accepted, this, [this, action] { performDockAction(action); });
    // Returns at once; the answer arrives through the signals connected above.
    m_dialog->open();
}

void LauncherSettingsPage::performDockAction(LauncherDockDialog::Action action)
{
    setDockWorking(true);
    // Raised here and again at the end, so a read that was under way at either moment finds a
    // different count.
    ++m_dockChanges;
    // On the pool the call waits for its turn on the program's Dock queue; the work holds
    // the integration, so a page closed meanwhile leaves it alive.
    runAsync(
        this,
        [dock = m_dock, action] {
            if (action == LauncherDockDialog::Action::restore)
                dock->restoreLaunchpadTile();
            else
                dock->replaceLaunchpadTile();
            // Asks the Dock again after the change, so the page shows the state that resulted
            // rather than the one requested.
            return dock->isReplaced();
        },
        [this, action](AsyncResult<bool> result) {
            dockActionFinished(action, result.error(), result.hasValue() && result.value());
        });
}

// Ends a Dock change back on the page. The count is raised and the work ended before the failure
// check, so both happen either way. A failure shows a toast and leaves the preference, the shown
// state and the hot keys as they were.
void LauncherSettingsPage::dockActionFinished(LauncherDockDialog::Action action, std::exception_ptr failure,
                                              bool replaced)
{
    ++m_dockChanges;
    setDockWorking(false);
    if (failure) {
        ToolPageToasts::error(m_toasts, QString::fromStdString(describeForWindow(failure)));
        return;
    }
    // Records what the user asked for, whereas m_dockReplaced takes what the Dock reported; the
    // two are kept apart.
    QSettings settings;
    settings.setValue(QLatin1String(AppDelegate::kDockReplacementPreferredKey),
                      action == LauncherDockDialog::Action::replace);
    settings.sync();
    m_dockReplaced = replaced;
    showDockState();
    // The manager learns the new state before it updates its F4 interceptor, and only then is it
    // asked whether it has one.
    m_hotKeys.setDockReplacementActive(replaced);
    m_hotKeys.updateF4Interceptor();
    // Permission is requested only when the tile is replaced and F4 is still not intercepted, so
    // restoring the tile never prompts.
    if (replaced && !m_hotKeys.hasF4Interceptor()) {
        m_hotKeys.requestAccessibilityPermission();
        m_hotKeys.observeActivationForRetry();
    }
    postNotification(LauncherControl::kConfigChangedNotification);
}

// Reads the state without blocking the page. A failed read is silent and leaves the last known
// state on show.
void LauncherSettingsPage::reloadDockState()
{
    setDockWorking(true);
    // Remembers the count to compare on return. If it is 4 here and a change starts and ends
    // meanwhile, the count is 6 and the result is dropped; a read begun during that change
    // remembers 5 and is dropped if it returns after the end.
    const int changesBefore = m_dockChanges;
    runAsync(
        this, [dock = m_dock] { return dock->isReplaced(); },
        [this, changesBefore](AsyncResult<bool> result) {
            // Comes before the check, so a dropped or failed read also gives back its share of the
            // count.
            setDockWorking(false);
            // A read that a change started or ended beside may hold the state before it.
            if (result.hasValue() && changesBefore == m_dockChanges) {
                m_dockReplaced = result.value();
                showDockState();
            }
        });
}

void LauncherSettingsPage::showDockState()
{
    m_dockStatus->setText(LauncherSettingsText::string(m_dockReplaced ? "settings.dock.replaced" : "settings.dock.system"));
    m_dockButton->setText(LauncherSettingsText::string(m_dockReplaced ? "action.restoreDock" : "action.replaceDock"));
    // The two button texts differ in length, so the layout must ask for the size again.
    m_dockButton->updateGeometry();
}

// Counts pending work, so every start needs exactly one end. With a read and a change overlapping
// the count goes 1, 2, 1, 0, and the button returns only at 0; a plain flag would enable it when
// the first one ended.
void LauncherSettingsPage::setDockWorking(bool starting)
{
    m_dockWork += starting ? 1 : -1;
    m_dockButton->setEnabled(m_dockWork == 0);
}

} // namespace tessra
