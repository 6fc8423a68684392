#include "Tessra/Pages/SecurityFix/SecurityFixPage.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraCallout.h"
#include "InterfaceKit/TessraUICore/TessraCard.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassCapsule.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Platform/Qt/RunAsync.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "Tessra/Pages/Common/ToolPageToasts.h"
#include "Tessra/Pages/SecurityFix/SecurityFixAppRow.h"
#include "Tessra/Pages/SecurityFix/SecurityFixDropArea.h"
#include "Tessra/Pages/SecurityFix/SecurityFixText.h"
#include "TessraBuiltins/WindowErrorText.h"
#include "TessraCore/Foundation/ErrorDescription.h"

#include <QHBoxLayout>
#include <QMimeData>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace tessra {
namespace {

constexpr int kToolbarButtonSize = 28;
constexpr int kCardPadding = 18;
constexpr qreal kCardRadius = 12;

QColor stateColor(const std::optional<bool>& enabled)
{
    const TessraColorScheme scheme = TessraAppearance::shared().scheme();
    return enabled.value_or(false) ? TessraColors::green(scheme) : TessraColors::orange(scheme);
}

const char* stateKey(const std::optional<bool>& enabled, const char* on, const char* off, const char* unknown)
{
    if (!enabled)
        return unknown;
    return *enabled ? on : off;
}

TessraText* makeText(const QString& text, const QFont& font, TessraTextTone tone, QWidget* parent)
{
    auto* label = new TessraText(text, parent);
    label->setTextFont(font);
    label->setTone(tone);
    return label;
}

/// A card's title: its symbol, then the text, in the headline font.
QWidget* makeCardTitle(const char* symbol, const char* key, QWidget* parent)
{
    auto* title = new QWidget(parent);
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new TessraSymbolView(QString::fromLatin1(symbol), 15,
                                        [](TessraColorScheme scheme) { return TessraColors::primaryText(scheme); }, title));
    TessraText* text = makeText(SecurityFixText::string(key), TessraFonts::headline(), TessraTextTone::primary, title);
    text->setWordWrap(false);
    row->addWidget(text);
    row->addStretch(1);
    return title;
}

TessraCard* makeCard(QWidget* parent)
{
    auto* card = new TessraCard(kCardPadding, kCardRadius, std::nullopt, false, parent);
    card->body()->setSpacing(14);
    return card;
}

} // namespace

SecurityFixPage::SecurityFixPage(TessraAppModel* model, PageToolbar* toolbar, SecurityFixCalls calls, QWidget* parent)
    : QWidget(parent)
    , m_toasts(model != nullptr ? &model->toasts() : nullptr)
    , m_calls(std::move(calls))
{
    setObjectName(QStringLiteral("toolPage.builtin.securityFix"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    toolbar = PageToolbar::givenOrAdded(toolbar, *column);
    addToolbarButton(*toolbar);
    column->addWidget(makeStatusCard());
    auto* cards = new QHBoxLayout;
    cards->setSpacing(16);
    cards->addWidget(makeAnySourceCard(), 1);
    cards->addWidget(makeRepairCard(), 1);
    column->addLayout(cards);
    column->addStretch(1);
    refresh();
}

void SecurityFixPage::addToolbarButton(PageToolbar& toolbar)
{
    m_refresh = new TessraGlassIconButton(QStringLiteral("arrow.clockwise"), SecurityFixText::string("action.refresh.help"),
                                          kToolbarButtonSize, &toolbar);
    m_refresh->setObjectName(QStringLiteral("securityFix.refresh"));
    m_refresh->setAccessibleName(SecurityFixText::string("action.refresh"));
    toolbar.addTrailing(m_refresh);
    connect(m_refresh, &QAbstractButton::clicked, this, &SecurityFixPage::refreshStatus);
}

QWidget* SecurityFixPage::makeStatusCard()
{
    auto* card = new TessraCard(kCardPadding, kCardRadius, std::nullopt, false, this);
    card->setObjectName(QStringLiteral("securityFix.statusCard"));
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    m_lock = new TessraSymbolView(QStringLiteral("lock.shield"), 26, {}, card);
    m_lock->setObjectName(QStringLiteral("securityFix.lock"));
    row->addWidget(m_lock, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(makeText(SecurityFixText::string("status.title"), TessraFonts::headline(), TessraTextTone::primary, card));
    m_statusText = makeText(QString(), TessraFonts::callout(), TessraTextTone::secondary, card);
    m_statusText->setObjectName(QStringLiteral("securityFix.statusText"));
    texts->addWidget(m_statusText);
    row->addLayout(texts, 1);
    m_spinner = new TessraProgressSpinner(16, card);
    m_spinner->setObjectName(QStringLiteral("securityFix.busy"));
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    m_badge = new TessraGlassCapsule(std::nullopt, false, card);
    m_badge->setObjectName(QStringLiteral("securityFix.badge"));
    m_badge->body()->setContentsMargins(8, 3, 8, 3);
    m_badgeText = new TessraText(QString(), m_badge);
    m_badgeText->setObjectName(QStringLiteral("securityFix.badgeText"));
    m_badgeText->setTextFont(TessraFonts::system(11, QFont::DemiBold));
    m_badgeText->setWordWrap(false);
    m_badge->body()->addWidget(m_badgeText);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    card->body()->addLayout(row);
    return card;
}

QWidget* SecurityFixPage::makeAnySourceCard()
{
    TessraCard* card = makeCard(this);
    card->setObjectName(QStringLiteral("securityFix.anySourceCard"));
    QVBoxLayout* body = card->body();
    body->addWidget(makeCardTitle("checkmark.shield", "anySource.title", card));
    auto* description = makeText(SecurityFixText::string("anySource.description"), TessraFonts::callout(),
                                 TessraTextTone::secondary, card);
    description->setMaximumLines(0);
    body->addWidget(description);

    m_callout = new TessraCallout(std::nullopt, 10, 10, card);
    m_callout->setObjectName(QStringLiteral("securityFix.callout"));
    auto* calloutRow = new QHBoxLayout;
    calloutRow->setSpacing(8);
    m_calloutSymbol = new TessraSymbolView(QStringLiteral("xmark.circle"), 15, {}, m_callout);
    m_calloutSymbol->setObjectName(QStringLiteral("securityFix.calloutSymbol"));
    calloutRow->addWidget(m_calloutSymbol, 0, Qt::AlignVCenter);
    m_calloutText = makeText(QString(), TessraFonts::system(TessraFonts::kCallout, QFont::Medium),
                             TessraTextTone::primary, m_callout);
    calloutRow->addWidget(m_calloutText, 1, Qt::AlignVCenter);
    m_callout->body()->addLayout(calloutRow);
    body->addWidget(m_callout);

    auto* hint = makeText(SecurityFixText::string("anySource.hint"), TessraFonts::caption(), TessraTextTone::secondary, card);
    hint->setMaximumLines(0);
    body->addWidget(hint);
    body->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_enable = new TessraGlassButton(SecurityFixText::string("anySource.enable"), TessraColors::accent(), std::nullopt, card);
    m_enable->setObjectName(QStringLiteral("securityFix.enable"));
    m_disable = new TessraGlassButton(SecurityFixText::string("anySource.disable"),
                                      TessraColors::secondaryText(TessraAppearance::shared().scheme()), std::nullopt, card);
    m_disable->setObjectName(QStringLiteral("securityFix.disable"));
    buttons->addWidget(m_enable);
    buttons->addWidget(m_disable);
    buttons->addStretch(1);
    body->addLayout(buttons);
    connect(m_enable, &QAbstractButton::clicked, this, [this] { setAnySource(true); });
    connect(m_disable, &QAbstractButton::clicked, this, [this] { setAnySource(false); });
    return card;
}

QWidget* SecurityFixPage::makeRepairCard()
{
    TessraCard* card = makeCard(this);
    card->setObjectName(QStringLiteral("securityFix.repairCard"));
    QVBoxLayout* body = card->body();
    body->addWidget(makeCardTitle("wrench.and.screwdriver", "repair.title", card));
    auto* description = makeText(SecurityFixText::string("repair.description"), TessraFonts::callout(),
                                 TessraTextTone::secondary, card);
    description->setMaximumLines(0);
    body->addWidget(description);

    m_dropArea = new SecurityFixDropArea([this](const QMimeData& dropped) { return acceptDrop(dropped); }, card);
    connect(m_dropArea, &SecurityFixDropArea::chooseRequested, this, &SecurityFixPage::chooseApplication);
    body->addWidget(m_dropArea);
    m_appRow = new SecurityFixAppRow(card);
    connect(m_appRow, &SecurityFixAppRow::cleared, this, [this] { select(std::nullopt); });
    body->addWidget(m_appRow);
    m_rowSpace = new QWidget(card);
    m_rowSpace->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    body->addWidget(m_rowSpace, 1);

    auto* note = makeText(SecurityFixText::string("repair.note"), TessraFonts::caption(), TessraTextTone::secondary, card);
    note->setMaximumLines(0);
    body->addWidget(note);
    auto* actions = new QHBoxLayout;
    m_repair = new TessraGlassButton(SecurityFixText::string("repair.action"), TessraColors::accent(), std::nullopt, card);
    m_repair->setObjectName(QStringLiteral("securityFix.repair"));
    actions->addWidget(m_repair);
    actions->addStretch(1);
    body->addLayout(actions);
    connect(m_repair, &QAbstractButton::clicked, this, &SecurityFixPage::repairSelected);
    return card;
}

void SecurityFixPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        refreshStatus();
}

void SecurityFixPage::refreshStatus()
{
    runAsync(this, [read = m_calls.isAnySourceEnabled] { return read(); }, [this](AsyncResult<bool> result) {
        if (result.hasValue())
            m_anySourceEnabled = result.value();
        refresh();
    });
}

void SecurityFixPage::setAnySource(bool enabled)
{
    if (m_isBusy)
        return;
    setBusy(true);
    runAsync(
        this, [change = m_calls.setAnySourceEnabled, enabled] { change(enabled); },
        [this, enabled](AsyncResult<void> result) { anySourceFinished(enabled, result.error()); });
}

void SecurityFixPage::anySourceFinished(bool enabled, std::exception_ptr failure)
{
    setBusy(false);
    if (!failure) {
        ToolPageToasts::success(m_toasts, SecurityFixText::string(enabled ? "toast.anySourceEnabled" : "toast.anySourceDisabled"));
    } else if (enabled && m_calls.needsSystemConfirmation(describe(failure))) {
        m_calls.openSecuritySettings();
        ToolPageToasts::info(m_toasts, SecurityFixText::string("toast.confirmSettings"));
    } else {
        ToolPageToasts::error(m_toasts, QString::fromStdString(describeForWindow(failure)));
    }
    // What the system holds now, whatever the change did.
    refreshStatus();
}

void SecurityFixPage::repairSelected()
{
    if (m_isBusy || !m_selectedApp)
        return;
    setBusy(true);
    runAsync(
        this, [remove = m_calls.removeQuarantine, path = *m_selectedApp] { remove(path.string()); },
        [this, path = *m_selectedApp](AsyncResult<void> result) { repairFinished(path, result.error()); });
}

void SecurityFixPage::repairFinished(const std::filesystem::path& path, std::exception_ptr failure)
{
    setBusy(false);
    if (failure) {
        ToolPageToasts::error(m_toasts, QString::fromStdString(describeForWindow(failure)));
        return;
    }
    ToolPageToasts::success(m_toasts, SecurityFixText::format("toast.repaired", {SecurityFixAppRow::displayName(path).toStdString()}));
    select(std::nullopt);
}

void SecurityFixPage::chooseApplication()
{
    m_calls.chooseApplication(this, [page = QPointer<SecurityFixPage>(this)](const std::filesystem::path& chosen) {
        if (!page)
            return;
        if (auto application = applicationPath(chosen))
            page->select(std::move(application));
    });
}

bool SecurityFixPage::acceptDrop(const QMimeData& dropped)
{
    const QList<QUrl> urls = dropped.urls();
    if (urls.isEmpty())
        return false;
    // Only the first item counts; anything but a local application is let go quietly.
    const QUrl& first = urls.front();
    if (first.isLocalFile()) {
        if (auto application = applicationPath(first.toLocalFile().toStdString()))
            select(std::move(application));
    }
    return true;
}

std::optional<std::filesystem::path> SecurityFixPage::applicationPath(std::filesystem::path path)
{
    std::string text = path.string();
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    path = text;
    if (path.extension() != ".app" || path.stem().empty())
        return std::nullopt;
    return path;
}

void SecurityFixPage::select(std::optional<std::filesystem::path> path)
{
    m_selectedApp = std::move(path);
    if (m_selectedApp)
        m_appRow->setPath(*m_selectedApp);
    refresh();
}

void SecurityFixPage::setBusy(bool busy)
{
    m_isBusy = busy;
    refresh();
}

void SecurityFixPage::refresh()
{
    const QColor color = stateColor(m_anySourceEnabled);
    const auto fixed = [color](TessraColorScheme) { return color; };
    m_lock->setColor(fixed);
    m_statusText->setText(SecurityFixText::string(
        stateKey(m_anySourceEnabled, "status.anySource.on", "status.anySource.off", "status.unknown")));
    const QString badge =
        SecurityFixText::string(stateKey(m_anySourceEnabled, "status.badge.on", "status.badge.off", "status.badge.unknown"));
    m_badgeText->setText(badge);
    m_badgeText->setColor(color);
    m_badge->setTint(color);
    m_spinner->setVisible(m_isBusy);

    m_callout->setTint(color);
    m_calloutSymbol->setSystemName(m_anySourceEnabled.value_or(false) ? QStringLiteral("checkmark.circle.fill")
                                                                       : QStringLiteral("xmark.circle"));
    m_calloutSymbol->setColor(fixed);
    m_calloutText->setText(badge);

    m_refresh->setEnabled(!m_isBusy);
    m_enable->setEnabled(!m_isBusy && m_anySourceEnabled != true);
    m_disable->setEnabled(!m_isBusy && m_anySourceEnabled != false);
    m_repair->setEnabled(!m_isBusy && m_selectedApp.has_value());

    m_dropArea->setVisible(!m_selectedApp);
    m_appRow->setVisible(m_selectedApp.has_value());
    m_rowSpace->setVisible(m_selectedApp.has_value());
}

} // namespace tessra
