/*
 * Shows the current shortcut in a capsule and offers the others in a menu. Choosing an entry only
 * emits a signal; the owner decides and calls setShortcut() with the result. The label and the
 * check marks are both derived from the one stored shortcut, so they cannot disagree after a
 * refresh.
 */
#include "Tessra/Pages/LauncherSettings/LauncherShortcutPicker.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraGlassCapsule.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/Common/PageText.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>

namespace tessra {

LauncherShortcutPicker::LauncherShortcutPicker(HotKeyManager::Shortcut shown, QWidget* parent)
    : QWidget(parent)
    , m_shown(shown)
    , m_label(new TessraText(QString()))
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("launcherSettings.shortcutPicker"));
    setCursor(Qt::PointingHandCursor);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* capsule = new TessraGlassCapsule(std::nullopt, true, this);
    // Clicks go to the picker, whatever part of the capsule they land on.
    capsule->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(capsule);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(6);
    // Made without a parent in the initializer list, as the capsule did not exist then.
    m_label->setParent(capsule);
    m_label->setObjectName(QStringLiteral("launcherSettings.shortcutLabel"));
    m_label->setTextFont(PageFonts::monospaced(12, QFont::Medium));
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addWidget(new TessraSymbolView(QStringLiteral("chevron.up.chevron.down"), 9,
                                        [](TessraColorScheme scheme) { return TessraColors::secondaryText(scheme); },
                                        capsule),
                   0, Qt::AlignVCenter);
    capsule->body()->addLayout(row);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_menu->setObjectName(QStringLiteral("launcherSettings.shortcutMenu"));
    // Adds the actions in the order of kShortcuts, which refresh() relies on to match them by
    // index.
    for (const HotKeyManager::Shortcut shortcut : kShortcuts) {
        QAction* action = m_menu->addAction(label(shortcut));
        action->setObjectName(QString::fromUtf8(rawValue(shortcut).data()));
        action->setCheckable(true);
        // triggered() fires on activation but not on setChecked(), so refreshing the check marks
        // never emits a choice.
        connect(action, &QAction::triggered, this, [this, shortcut] { emit chosen(shortcut); });
    }
    refresh();
}

QString LauncherShortcutPicker::label(HotKeyManager::Shortcut shortcut)
{
    // Has no default case, so a compiler can warn about a shortcut left out. Only the disabled
    // state needs a translated text.
    switch (shortcut) {
    case HotKeyManager::Shortcut::optionCommandSpace:
        return QStringLiteral("⌥⌘Space");
    case HotKeyManager::Shortcut::optionSpace:
        return QStringLiteral("⌥Space");
    case HotKeyManager::Shortcut::controlSpace:
        return QStringLiteral("⌃Space");
    case HotKeyManager::Shortcut::controlOptionL:
        return QStringLiteral("⌃⌥L");
    case HotKeyManager::Shortcut::f4:
        return QStringLiteral("F4");
    case HotKeyManager::Shortcut::disabled:
        break;
    }
    return PageText::localized("hotkey.disabled");
}

// Emits nothing, so the owner can call it while handling a choice, for instance to put back the
// old shortcut after a refusal.
void LauncherShortcutPicker::setShortcut(HotKeyManager::Shortcut shortcut)
{
    m_shown = shortcut;
    refresh();
}

QString LauncherShortcutPicker::shownLabel() const
{
    return m_label->fullText();
}

void LauncherShortcutPicker::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Releasing outside the picker cancels the click. The menu opens at the lower left corner.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_menu->popup(mapToGlobal(QPoint(0, height())));
}

void LauncherShortcutPicker::refresh()
{
    m_label->setText(label(m_shown));
    const QList<QAction*> actions = m_menu->actions();
    // Sets each entry anew, because activating a checkable action has already toggled it. The menu
    // must hold at least one action per shortcut, in the same order.
    for (std::size_t index = 0; index < kShortcuts.size(); ++index)
        actions[static_cast<qsizetype>(index)]->setChecked(kShortcuts[index] == m_shown);
    // The size policy is fixed, so a label of another width needs the layout to read the size hint
    // again.
    updateGeometry();
}

} // namespace tessra
