/*
 * Shows a title row above a scroll area whose content is built anew from the model's state. Four
 * model signals and a change of colour scheme lead to rebuild(), which picks the profile card or
 * the signed-out card; the latter holds a challenge area, a busy card, a failure area or the
 * sign-in steps. Built content is not updated in place: clicks for sign-in, cancel, refresh and
 * sign-out only call the model, and the page changes when the model signals back. Click handlers
 * read the model afresh and keep nothing from the build.
 */
#include "Tessra/Pages/Account/AccountPage.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraBusyCard.h"
#include "InterfaceKit/TessraUICore/TessraCard.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraDivider.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraGlassActionButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "InterfaceKit/TessraUICore/TessraProgressSpinner.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Platform/Shell/UrlOpener.h"
#include "Platform/SystemLog.h"
#include "Tessra/Model/TessraAppModel.h"
#include "Tessra/Pages/Account/AccountAvatar.h"
#include "Tessra/Pages/Common/PageToolbar.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/WorkerPool.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace tessra {
namespace {

using LoginKind = TessraAppModel::DeviceLoginState::Kind;

constexpr int kMaximumContentWidth = 1060;

QString localized(const char* key)
{
    return QString::fromStdString(L10n::string(key));
}

// For text that is shown as it stands, such as names, codes and failure messages: it is converted
// from UTF-8 and not looked up as a key, unlike in localized().
QString plain(const std::string& text)
{
    return QString::fromStdString(text);
}

// Gives the colour for the scheme in force at the moment of the call. A label that receives it
// keeps that value, which is one reason the page is rebuilt when the scheme changes.
QColor orange()
{
    return TessraColors::orange(TessraAppearance::shared().scheme());
}

// Takes size and weight from the system font and replaces only its families. They are tried in
// order, ending with the generic name, and the style hint steers the substitute if none of them is
// found.
QFont monospaced(qreal pixelSize, QFont::Weight weight)
{
    QFont font = TessraFonts::system(pixelSize, weight);
    font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    return font;
}

TessraText* makeText(const QString& text, const QFont& font, TessraTextTone tone, QWidget* parent)
{
    auto* label = new TessraText(text, parent);
    label->setTextFont(font);
    label->setTone(tone);
    return label;
}

// The default for m_openWeb. The address is captured by value because the job may run after the
// caller's string is gone. Failures are caught inside the job and only logged, so the page does
// not learn of them.
void openWithSystem(const std::string& address)
{
    WorkerPool::global().submit([address] {
        try {
            (void)UrlOpener().open(address);
        } catch (const std::exception& failure) {
            writeSystemLog(std::string("Tessra: cannot open the verification page: ") + failure.what());
        }
    });
}

/// A warning symbol and a message, in orange when `tinted`.
QWidget* makeWarning(const std::string& message, bool tinted, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new TessraSymbolView(QStringLiteral("exclamationmark.triangle.fill"), 14, &TessraColors::orange, row),
                      0, Qt::AlignVCenter);
    auto* text = makeText(plain(message), TessraFonts::callout(), TessraTextTone::primary, row);
    text->setObjectName(QStringLiteral("failureMessage"));
    // The symbol above is given the colour function itself, whereas the text takes a colour
    // already worked out for the current scheme.
    if (tinted)
        text->setColor(orange());
    layout->addWidget(text, 1);
    return row;
}

} // namespace

// The model may be null; the page then shows the signed-out card without a button to start signing
// in. The opener starts as openWithSystem and can be replaced through setWebOpener().
AccountPage::AccountPage(TessraAppModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_scroll(new QScrollArea(this))
    , m_openWeb(openWithSystem)
{
    setObjectName(QStringLiteral("accountPage"));
    setWindowTitle(localized("account.title"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The page's title row, as every page of the window has one.
    layout->addWidget(new PageToolbar(localized("account.title"), this));
    m_scroll->setObjectName(QStringLiteral("accountScroll"));
    // The content follows the width of the viewport. This matters because the horizontal bar is
    // off, so anything wider could not be scrolled into view.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll);

    if (m_model) {
        // The list compiles only while the four signals share one signature, since auto must
        // deduce a single type for them. A signal with other parameters needs its own connect.
        for (const auto signal : {&TessraAppModel::accountUserChanged, &TessraAppModel::deviceChallengeChanged,
                                  &TessraAppModel::deviceLoginStateChanged, &TessraAppModel::accountLoadingChanged})
            connect(m_model, signal, this, &AccountPage::rebuild);
    }
    connect(&TessraAppearance::shared(), &TessraAppearance::schemeChanged, this, &AccountPage::rebuild);
    // The first build happens here, without waiting for a signal, so the page has content from the
    // start.
    rebuild();
}

void AccountPage::setWebOpener(WebOpener opener)
{
    m_openWeb = std::move(opener);
}

// Falls back to the email when the name is empty. The result is empty only when both are, a case
// initial() handles.
QString AccountPage::displayName(const AccountUser& user)
{
    return plain(user.displayName.empty() ? user.email : user.displayName);
}

// Gives the avatar its letter: "maria" yields "M", and a user with neither name nor email yields
// "T". A first character outside the basic plane takes two QString units, and cutting after one
// would leave half a character.
QString AccountPage::initial(const AccountUser& user)
{
    const QString name = displayName(user);
    if (name.isEmpty())
        return QStringLiteral("T");
    // The first character as the reader sees it, surrogate pairs included.
    const int length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

// Rounds down to whole minutes but never below one: 900 seconds give 15, 179 give 2, and 59, zero
// or a negative value give 1.
long long AccountPage::minutesLeft(long long expiresInSeconds) noexcept
{
    return expiresInSeconds < 120 ? 1 : expiresInSeconds / 60;
}

// Accepts an address only if it parses strictly, its scheme is http or https and it names a host.
// A file or mailto address fails on the scheme, an empty string on both scheme and host.
bool AccountPage::isWebAddress(const std::string& address)
{
    const QUrl url(plain(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

// Replaces the whole content of the scroll area, so pointers to widgets inside the old content
// must not be kept across a call. On the first call there is nothing to take out.
void AccountPage::rebuild()
{
    // The old content may hold the button whose click brought us here: it goes later.
    if (QWidget* old = m_scroll->takeWidget()) {
        // takeWidget() hands ownership back to the caller, so the page must dispose of the old
        // content itself. It is hidden at once because the deletion waits for the event loop.
        old->hide();
        old->deleteLater();
    }
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("accountContent"));
    m_content->setAutoFillBackground(false);
    auto* outer = new QHBoxLayout(m_content);
    outer->setContentsMargins(PageRules::kPagePadding, PageRules::kPagePadding, PageRules::kPagePadding,
                              PageRules::kPagePadding);
    auto* column = new QWidget(m_content);
    column->setMaximumWidth(kMaximumContentWidth);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    // As wide as the page allows up to the limit, then held at the leading edge.
    outer->addWidget(column, 1);
    outer->addStretch(0);

    if (m_model && m_model->accountUser())
        stack->addWidget(makeProfileCard(*m_model->accountUser()));
    else
        stack->addWidget(makeSignedOutCard());
    stack->addStretch(1);
    // Set last, once the layout is filled; the scroll area owns the content from here on.
    m_scroll->setWidget(m_content);
}

// Combines a fixed header with one area chosen by the sign-in state. A pending challenge takes
// precedence over the state's kind: a failure with a challenge still present appears inside the
// challenge area, while a failure without one goes to makeStateArea().
QWidget* AccountPage::makeSignedOutCard()
{
    auto* card = new TessraCard(20, 12, std::nullopt, false);
    card->setObjectName(QStringLiteral("signedOutCard"));
    card->body()->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new TessraSymbolView(QStringLiteral("person.crop.circle.badge.questionmark"), 30,
                                           &TessraColors::secondaryText, card),
                      0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(makeText(localized("account.signedOut.title"), TessraFonts::headline(), TessraTextTone::primary, card));
    titles->addWidget(
        makeText(localized("account.signedOut.description"), TessraFonts::callout(), TessraTextTone::secondary, card));
    header->addLayout(titles, 1);
    // The header button appears only when nothing is under way. While a code is requested there is
    // no button, and after a failure the area below brings its own, so two buttons for the same
    // action do not appear together.
    const bool idle = m_model && !m_model->deviceChallenge() && m_model->deviceLoginState().kind == LoginKind::idle;
    if (idle) {
        auto* getCode = new TessraGlassActionButton(localized("account.action.getDeviceCode"), QStringLiteral("qrcode"),
                                                    TessraColors::accent(), true, card);
        getCode->setObjectName(QStringLiteral("getDeviceCodeButton"));
        connect(getCode, &QAbstractButton::clicked, this, [this] {
            if (m_model)
                m_model->startSignIn();
        });
        header->addWidget(getCode, 0, Qt::AlignVCenter);
    }
    card->body()->addLayout(header);
    card->body()->addWidget(new TessraDivider(card));
    card->body()->addWidget(m_model && m_model->deviceChallenge() ? makeChallengeArea() : makeStateArea());
    return card;
}

// Requires a model that holds a challenge, since both are dereferenced unchecked;
// makeSignedOutCard() tests this before calling. The two references serve only while the area is
// built, and the click handlers do not capture them.
QWidget* AccountPage::makeChallengeArea()
{
    const DeviceCodeChallenge& challenge = *m_model->deviceChallenge();
    const TessraAppModel::DeviceLoginState& state = m_model->deviceLoginState();
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("challengeArea"));
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(makeText(localized("account.deviceCode.title"), TessraFonts::system(13, QFont::DemiBold),
                               TessraTextTone::primary, area));

    auto* codeRow = new QHBoxLayout;
    codeRow->setSpacing(14);
    QFont codeFont = monospaced(36, QFont::Bold);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    auto* code = makeText(plain(challenge.userCode), codeFont, TessraTextTone::primary, area);
    code->setObjectName(QStringLiteral("userCode"));
    code->setSelectable(true);
    codeRow->addWidget(code, 1, Qt::AlignVCenter);
    auto* actions = new QVBoxLayout;
    actions->setSpacing(6);
    auto* copy = new TessraGlassActionButton(localized("account.deviceCode.copy"), QStringLiteral("doc.on.doc"),
                                             std::nullopt, true, area);
    copy->setObjectName(QStringLiteral("copyCodeButton"));
    connect(copy, &QAbstractButton::clicked, this, &AccountPage::copyCode);
    auto* open = new TessraGlassActionButton(localized("account.deviceCode.openVerification"), QStringLiteral("safari"),
                                             TessraColors::accent(), true, area);
    open->setObjectName(QStringLiteral("openVerificationButton"));
    connect(open, &QAbstractButton::clicked, this, &AccountPage::openVerification);
    actions->addWidget(copy, 0, Qt::AlignRight);
    actions->addWidget(open, 0, Qt::AlignRight);
    codeRow->addLayout(actions);
    layout->addLayout(codeRow);

    auto* address = makeText(plain(challenge.verificationURI), monospaced(11, QFont::Normal), TessraTextTone::secondary, area);
    address->setObjectName(QStringLiteral("verificationURI"));
    address->setSelectable(true);
    layout->addWidget(address);

    auto* status = new QHBoxLayout;
    status->setSpacing(8);
    // A failure replaces only the spinner and the waiting text. The code stays readable, and the
    // cancel and retry buttons are added in both cases.
    if (state.kind == LoginKind::failed) {
        status->addWidget(makeWarning(state.message, true, area), 1);
    } else {
        auto* spinner = new TessraProgressSpinner(14, area);
        spinner->setObjectName(QStringLiteral("waitingSpinner"));
        status->addWidget(spinner, 0, Qt::AlignVCenter);
        // The minutes are worked out once, when the area is built, and stay as they are until the
        // next rebuild. A lifetime of 600 seconds reads as 10.
        auto* waiting = makeText(plain(L10n::format("account.deviceCode.waiting",
                                                       {minutesLeft(TessraAppModel::codeLifetime(challenge).count())})),
                                 TessraFonts::callout(), TessraTextTone::secondary, area);
        waiting->setObjectName(QStringLiteral("waitingText"));
        status->addWidget(waiting, 1);
    }
    auto* cancel = new TessraGlassButton(localized("action.cancel"), std::nullopt, std::nullopt, area);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->cancelSignIn();
    });
    auto* retry = new TessraGlassButton(localized("account.deviceCode.retry"), std::nullopt, std::nullopt, area);
    retry->setObjectName(QStringLiteral("retryButton"));
    // Retrying makes the same call as the first request, without cancelling from here beforehand.
    connect(retry, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->startSignIn();
    });
    status->addWidget(cancel, 0, Qt::AlignVCenter);
    status->addWidget(retry, 0, Qt::AlignVCenter);
    layout->addLayout(status);
    return area;
}

// Covers the signed-out card when no challenge is pending. Requesting gives the busy card, failed
// gives the message with a button to try again, and every other kind gives the steps. Without a
// model a default state stands in, so the function can be called either way.
QWidget* AccountPage::makeStateArea()
{
    const TessraAppModel::DeviceLoginState state = m_model ? m_model->deviceLoginState() : TessraAppModel::DeviceLoginState();
    if (state.kind == LoginKind::requesting) {
        auto* busy = new TessraBusyCard(localized("account.requesting"));
        busy->setObjectName(QStringLiteral("requestingCard"));
        return busy;
    }
    if (state.kind != LoginKind::failed)
        return makeSteps();
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("failedArea"));
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(makeWarning(state.message, false, area));
    auto* again = new TessraGlassActionButton(localized("account.action.getDeviceCodeAgain"), QStringLiteral("qrcode"),
                                              TessraColors::accent(), true, area);
    again->setObjectName(QStringLiteral("getDeviceCodeAgainButton"));
    connect(again, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->startSignIn();
    });
    layout->addWidget(again, 0, Qt::AlignLeft);
    return area;
}

// Lists the steps with their numbers. Number and text come from the same index, so index 0 shows
// "1" beside account.step.1; a further step needs both a new key and a higher loop limit.
QWidget* AccountPage::makeSteps()
{
    auto* steps = new QWidget;
    steps->setObjectName(QStringLiteral("signInSteps"));
    auto* layout = new QVBoxLayout(steps);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const char* keys[] = {"account.step.1", "account.step.2", "account.step.3"};
    for (int index = 0; index < 3; ++index) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* number = makeText(QString::number(index + 1), TessraFonts::system(11, QFont::Bold), TessraTextTone::primary, steps);
        number->setAlignment(Qt::AlignCenter);
        number->setFixedSize(20, 20);
        const QColor wash = TessraColors::withOpacity(TessraColors::accent(), 0.16);
        // A plain widget paints its palette's window colour only when this is on, so the wash
        // behind the number depends on it.
        number->setAutoFillBackground(true);
        QPalette palette = number->palette();
        palette.setColor(QPalette::Window, wash);
        number->setPalette(palette);
        row->addWidget(number, 0, Qt::AlignTop);
        row->addWidget(makeText(localized(keys[index]), TessraFonts::callout(), TessraTextTone::secondary, steps), 1);
        layout->addLayout(row);
    }
    return steps;
}

// The user belongs to the model and is only read during the build; the labels and the avatar get
// strings made from it, and no handler captures it.
QWidget* AccountPage::makeProfileCard(const AccountUser& user)
{
    auto* card = new TessraCard(20, 16, std::nullopt, false);
    card->setObjectName(QStringLiteral("profileCard"));
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* avatar = new AccountAvatar(initial(user), card);
    avatar->setObjectName(QStringLiteral("avatar"));
    row->addWidget(avatar, 0, Qt::AlignVCenter);

    auto* names = new QVBoxLayout;
    names->setSpacing(6);
    auto* name = makeText(displayName(user), TessraFonts::system(19, QFont::DemiBold), TessraTextTone::primary, card);
    name->setObjectName(QStringLiteral("displayName"));
    names->addWidget(name);
    auto* email = makeText(plain(user.email), TessraFonts::system(12), TessraTextTone::secondary, card);
    email->setObjectName(QStringLiteral("email"));
    email->setSelectable(true);
    names->addWidget(email);
    row->addLayout(names, 1);
    row->addSpacing(12);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    // While the account loads, the spinner takes the place of the refresh button, so a second
    // refresh cannot be started from this card. The accountLoadingChanged signal rebuilds the page
    // and so swaps the two.
    if (m_model && m_model->accountLoading()) {
        auto* spinner = new TessraProgressSpinner(16, card);
        spinner->setObjectName(QStringLiteral("refreshSpinner"));
        actions->addWidget(spinner, 0, Qt::AlignVCenter);
    } else {
        auto* refresh = new TessraGlassIconButton(QStringLiteral("arrow.clockwise"), localized("action.refresh"), 30, card);
        refresh->setObjectName(QStringLiteral("refreshButton"));
        connect(refresh, &QAbstractButton::clicked, this, [this] {
            if (m_model)
                m_model->refreshAccount();
        });
        actions->addWidget(refresh, 0, Qt::AlignVCenter);
    }
    auto* signOut = new TessraGlassActionButton(localized("account.action.signOut"),
                                                QStringLiteral("rectangle.portrait.and.arrow.right"),
                                                std::nullopt, true, card);
    signOut->setObjectName(QStringLiteral("signOutButton"));
    connect(signOut, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->signOut();
    });
    actions->addWidget(signOut, 0, Qt::AlignVCenter);
    row->addLayout(actions);
    card->body()->addLayout(row);
    return card;
}

// Reads the code from the model at the time of the click instead of from the label, and leaves the
// clipboard untouched if the challenge has gone.
void AccountPage::copyCode()
{
    if (!m_model || !m_model->deviceChallenge())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(plain(m_model->deviceChallenge()->userCode));
}

// Opens the complete address, which is a different field from the verificationURI shown on the
// page. An address that fails the check, or an empty opener, makes the click do nothing.
void AccountPage::openVerification()
{
    if (!m_model || !m_model->deviceChallenge())
        return;
    // The address comes from the server: only a web address goes to the browser.
    const std::string address = m_model->deviceChallenge()->verificationURIComplete;
    if (isWebAddress(address) && m_openWeb)
        m_openWeb(address);
}

} // namespace tessra
