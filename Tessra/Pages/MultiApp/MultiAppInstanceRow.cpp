/*
 * Builds the card of one instance: a column of text lines, a start or stop button and a button
 * that opens the action menu. `show` stores the instance, then rebuilds the content, so later
 * clicks work from what was last shown. The buttons and menu entries call the page with a copy of
 * the instance; the row changes no state itself and needs another `show` to display a new one.
 */
#include "Tessra/Pages/MultiApp/MultiAppInstanceRow.h"

#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "InterfaceKit/TessraUICore/TessraMenu.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/PageFonts.h"
#include "Tessra/Pages/Common/TitleLineLayout.h"
#include "Tessra/Pages/MultiApp/MultiAppIconView.h"
#include "Tessra/Pages/MultiApp/MultiAppRowParts.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "Tessra/Pages/MultiApp/MultiAppView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kTextSpacing = 7;
constexpr int kMenuButtonSize = 32;

using namespace MultiAppRowParts;

} // namespace

MultiAppInstanceRow::MultiAppInstanceRow(MultiAppView& page, QWidget* parent)
    : TessraGlassPanel(kRowCornerRadius, std::nullopt, true, parent), m_page(page)
{
    setObjectName(QStringLiteral("multiApp.instanceRow"));
    body()->setContentsMargins(kRowPadding, kRowPadding, kRowPadding, kRowPadding);
}

void MultiAppInstanceRow::show(const MultiAppInstance& instance, const Facts& facts)
{
    // Stored before the next line, since `makeTexts` reads `m_instance` and runs as an argument of
    // `restartRow`, that is before it. Set later, the texts would be those of the instance shown
    // before.
    m_instance = instance;
    QHBoxLayout* row = restartRow(*this, instance.applicationPath.path, makeTexts(facts));
    QWidget* content = row->parentWidget();

    auto* toggle = new TessraGlassButton(MultiAppText::string(facts.running ? "action.stop" : "action.start"),
                                         facts.running ? std::nullopt : std::optional(TessraColors::accent()),
                                         std::nullopt, content);
    toggle->setObjectName(QStringLiteral("multiApp.startStop"));
    toggle->setEnabled(facts.startable);
    // Copied because `facts` is a reference that need not outlive this call. The click thus does
    // what the button's text says, and the handler uses the page and its own copy of the instance,
    // nothing of the row, which may be rebuilt meanwhile.
    const bool running = facts.running;
    connect(toggle, &QAbstractButton::clicked, &m_page, [page = &m_page, running, instance = m_instance] {
        if (running)
            page->stopInstance(instance);
        else
            page->startInstance(instance);
    });
    row->addWidget(toggle);

    auto* more = new TessraGlassIconButton(QStringLiteral("ellipsis.circle"), QString(), kMenuButtonSize, content);
    more->setObjectName(QStringLiteral("multiApp.instanceMenu"));
    connect(more, &QAbstractButton::clicked, this, [this, more] {
        QMenu* menu = makeMenu(more);
        // `popup` returns at once, so the menu has to outlive this handler. A new one is made for
        // each click, and without this attribute each would stay a child of the button until the
        // button goes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    });
    row->addWidget(more);
}

QWidget* MultiAppInstanceRow::makeTexts(const Facts& facts)
{
    // The scheme is read once per rebuild, so the colours chosen from it below are those of the
    // moment `show` was called.
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTextSpacing);

    auto* header = new TitleLineLayout(line(MultiAppText::plain(m_instance.name), TessraFonts::system(15, QFont::DemiBold),
                                            "multiApp.name", texts));
    // Both states use one object name, so the state pill is found the same way whichever it shows.
    header->addPill(facts.running ? pill(MultiAppText::string("state.running"), TessraColors::green(scheme),
                                         "multiApp.state", texts)
                                  : pill(MultiAppText::string("state.stopped"), TessraColors::secondaryText(scheme),
                                         "multiApp.state", texts));
    header->addPill(pill(engineName(m_instance.engine), TessraColors::accent(), "multiApp.engine", texts));
    header->addPill(MultiAppRowParts::compatibilityBadge(m_instance.compatibilityGrade, texts));
    if (m_instance.updateState == MultiAppInstanceUpdateState::updateAvailable)
        header->addPill(pill(MultiAppText::string("badge.updateAvailable"), TessraColors::orange(scheme),
                             "multiApp.updateAvailable", texts));
    if (MultiAppView::isLegacyClone(m_instance))
        header->addPill(pill(MultiAppText::string("badge.needsRebuild"), TessraColors::red(scheme),
                             "multiApp.needsRebuild", texts));
    column->addLayout(header);

    // An original that is not listed is named by its bundle identifier instead. Version 2.1 with
    // build 45 makes the line end in " · 2.1 (45)".
    const QString origin = MultiAppText::format("label.original",
                                                {facts.originalName.value_or(m_instance.originalBundleIdentifier)}) +
                           QStringLiteral(" · ") + MultiAppText::plain(m_instance.version) + QStringLiteral(" (") +
                           MultiAppText::plain(m_instance.buildVersion) + QStringLiteral(")");
    auto* originLine = line(origin, TessraFonts::system(11), "multiApp.origin", texts);
    originLine->setTone(TessraTextTone::secondary);
    column->addWidget(originLine);

    QWidget* path = pathLabel(m_instance.instanceDirectory.path, texts);
    column->addWidget(path);

    // No signing record and a verified one both add no line; only a record that is not verified
    // adds the red line with its identity.
    if (m_instance.signing && !m_instance.signing->verified) {
        auto* issue = line(MultiAppText::format("label.signingIssue", {m_instance.signing->identity}),
                           TessraFonts::system(10), "multiApp.signingIssue", texts);
        issue->setColor(TessraColors::red(scheme));
        column->addWidget(issue);
    }
    return texts;
}

QMenu* MultiAppInstanceRow::makeMenu(QWidget* parent)
{
    auto* menu = new TessraMenu(parent);
    menu->setObjectName(QStringLiteral("multiApp.instanceMenu.entries"));
    // The key serves both to look up the text and as the object name, so an entry can be found
    // without knowing its wording. `action` is a member function of the page, called through the
    // pointer.
    const auto add = [&](const char* key, void (MultiAppView::*action)(const MultiAppInstance&), bool destructive = false) {
        const QString text = MultiAppText::string(key);
        QAction* entry = destructive ? menu->addDestructiveAction(text) : menu->addAction(text);
        entry->setObjectName(QString::fromLatin1(key));
        // The page may rebuild its rows while the action runs: the entry holds its own copy of
        // the instance and calls the page, never this row.
        connect(entry, &QAction::triggered, &m_page, [page = &m_page, action, instance = m_instance] { (page->*action)(instance); });
    };
    add("menu.rename", &MultiAppView::beginRename);
    add("menu.backupRestore", &MultiAppView::showBackups);
    add("menu.rollback", &MultiAppView::rollback);
    // The same test as for the needs-rebuild pill in `makeTexts`, so the pill and this entry go
    // together.
    if (MultiAppView::isLegacyClone(m_instance))
        add("menu.rebundle", &MultiAppView::rebundle);
    menu->addSeparator();
    add("menu.addToLaunchpad", &MultiAppView::addToLaunchpad);
    add("menu.removeFromLaunchpad", &MultiAppView::removeFromLaunchpad);
    menu->addSeparator();
    add("menu.revealInFinder", &MultiAppView::revealInFinder);
    menu->addSeparator();
    add("menu.deleteInstance", &MultiAppView::askRemove, true);
    return menu;
}

} // namespace tessra
