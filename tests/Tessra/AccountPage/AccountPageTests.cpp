/*
 * Drives the account page as a user would, with real windows, mouse clicks and the clipboard, over
 * the same loopback server and hand-moved clock as the model tests. A test calls start() for the
 * model, then show() for a page on top of it; server answers change the model, and the page
 * follows when events are processed. Widgets are looked up by object name at the moment of use,
 * because the page rebuilds them and a kept pointer may go stale. Web addresses go to a recorder
 * in the fixture instead of a browser.
 */
#include "Tessra/Pages/Account/AccountPage.h"
#include "Tessra/Pages/Account/AccountAvatar.h"

#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "TessraCore/Foundation/L10n.h"

#include "tests/Tessra/Account/AccountFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>

namespace tessra::test {
namespace {

using namespace std::chrono_literals;
using Kind = TessraAppModel::DeviceLoginState::Kind;

/// Pages are tested in a real X window.
class WidgetApplication final : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Qt picks its platform plugin while QApplication is constructed, so this has to come
        // first; the 1 overwrites a value already set.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    // QApplication takes argc by reference and keeps using argv, so both must live as long as it
    // does; as members they do. The name is a writable array because argv is a char**.
    char m_name[16] = "account-page";
    char* m_argv[2] = {m_name, nullptr};
    int m_argc = 1;
    std::unique_ptr<QApplication> m_application;
};

// Registered during static initialisation, before RUN_ALL_TESTS() sets environments up. GoogleTest
// owns and deletes the object.
const auto* const kApplication = ::testing::AddGlobalTestEnvironment(new WidgetApplication);

class AccountPageTest : public AccountModelTest {
protected:
    /// Shows a new page over the model in a window of its own.
    AccountPage& show()
    {
        // Assigning deletes the earlier window and its page, so widget pointers taken before a
        // call to show() dangle after it. start() must have made the model by now.
        window = std::make_unique<QWidget>();
        window->setAutoFillBackground(true);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, TessraColors::windowBackground(TessraAppearance::shared().scheme()));
        window->setPalette(palette);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        page = new AccountPage(model.get(), window.get());
        page->setWebOpener([this](const std::string& address) { opened.push_back(address); });
        layout->addWidget(page);
        window->resize(860, 460);
        window->show();
        // EXPECT, since GoogleTest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *page;
    }

    template <class Widget = QWidget>
    [[nodiscard]] Widget* find(const char* name) const
    {
        return page->findChild<Widget*>(QString::fromLatin1(name));
    }
    /// Whether a widget of that name is on screen now (the page rebuilds after events).
    [[nodiscard]] bool shows(const char* name) const
    {
        // Lets a pending rebuild finish before the lookup; otherwise a widget about to be replaced
        // could be found.
        QCoreApplication::processEvents();
        const auto* widget = find(name);
        return widget && widget->isVisible();
    }
    [[nodiscard]] bool comesUp(const char* name) const
    {
        return becomes([&] { return shows(name); });
    }
    void click(const char* name) const
    {
        auto* button = find<QAbstractButton>(name);
        // On a missing button this leaves click() alone; the calling test records the failure but
        // goes on.
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    [[nodiscard]] QString textOf(const char* name) const
    {
        const auto* label = find<TessraText>(name);
        // The placeholder makes a comparison fail with a readable value instead of dereferencing
        // null.
        return label ? label->fullText() : QStringLiteral("<none>");
    }

    /// Saves the page as `account-<state>-<language>.png`, in both languages.
    void screenshot(const std::string& state)
    {
        for (const char* language : {"zh_CN", "en"}) {
            ScopedEnvironmentVariable preferred("LANGUAGE", std::string(language));
            show();
            QCoreApplication::processEvents();
            const QString folder = QString::fromUtf8(TESSRA_BUILD_DIR) + QStringLiteral("/screenshots");
            QDir().mkpath(folder);
            const QString file = folder + QStringLiteral("/account-%1-%2.png").arg(QString::fromStdString(state), QString::fromLatin1(language));
            EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
        }
        // Builds the page once more after the loop's language variable is gone, so the test goes
        // on in the language it began with.
        show();
    }

    std::unique_ptr<QWidget> window;
    // Owned by `window` through Qt's parent link and replaced by each show().
    AccountPage* page = nullptr;
    std::vector<std::string> opened;
};

// Leaves a stored session behind through a client of its own, which is gone when this returns.
// Call it before start(), so the model finds the session when it is created. It costs one request
// on the server.
void signInEarlier(const std::filesystem::path& dataRoot, LoopbackServer& server)
{
    AccountService earlier{PluginPaths(dataRoot), server.baseURL()};
    server.answerOnce("/v1/device/token", tokenAnswer());
    ASSERT_NO_THROW((void)earlier.pollDeviceToken("dc"));
}

TEST_F(AccountPageTest, LeadsThroughTheSignInStepByStep)
{
    start();
    show();
    // Idle: the steps and the get-code button; opening the page asks nothing.
    EXPECT_TRUE(shows("signInSteps"));
    EXPECT_TRUE(shows("getDeviceCodeButton"));
    EXPECT_FALSE(shows("profileCard"));
    screenshot("signedOut");
    // Four pages have been opened by now, one by the test and three by screenshot(), without a
    // request.
    EXPECT_TRUE(server.requests().empty());

    // Held, so the requesting card stays up long enough to be checked.
    HeldAnswer code;
    server.answer("/v1/device/code", code.handler());
    click("getDeviceCodeButton");
    ASSERT_TRUE(comesUp("requestingCard"));
    EXPECT_FALSE(shows("getDeviceCodeButton"));
    EXPECT_FALSE(shows("signInSteps"));

    code.give(LoopbackAnswer::json(200, challengeJSON(900, 5)));
    ASSERT_TRUE(comesUp("userCode"));
    EXPECT_EQ(textOf("userCode"), QStringLiteral("WDJB-MJHT"));
    EXPECT_EQ(textOf("verificationURI"), QStringLiteral("https://tessra.cn/device"));
    EXPECT_EQ(textOf("waitingText").toStdString(), L10n::format("account.deviceCode.waiting", {15}));
    EXPECT_TRUE(shows("waitingSpinner"));
    EXPECT_TRUE(shows("cancelButton"));
    EXPECT_TRUE(shows("retryButton"));
    EXPECT_FALSE(shows("getDeviceCodeButton"));
    screenshot("waiting");

    click("copyCodeButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("WDJB-MJHT"));
    click("openVerificationButton");
    // The button opens the complete address that carries the code, not the shorter one shown as
    // text.
    EXPECT_EQ(opened, std::vector<std::string>{"https://tessra.cn/device?code=WDJB-MJHT"});

    // A refused poll: the orange warning under the code, Cancel and Retry stay.
    server.answer("/v1/device/token", refusal("ACCESS_DENIED"));
    // Exactly the interval of the code above, which releases its first poll.
    clock->advance(5s);
    ASSERT_TRUE(becomes([&] { return textOf("failureMessage") == QStringLiteral("设备授权已被拒绝"); }));
    EXPECT_TRUE(shows("userCode"));
    EXPECT_FALSE(shows("waitingSpinner"));
    EXPECT_TRUE(shows("cancelButton"));
    EXPECT_TRUE(shows("retryButton"));
    EXPECT_EQ(find<TessraText>("failureMessage")->palette().color(QPalette::WindowText),
              TessraColors::orange(TessraAppearance::shared().scheme()));
    screenshot("pollFailed");

    // Retry asks for a new code; a failing request shows the failed layout.
    server.answer("/v1/device/code", LoopbackAnswer::json(503, R"({"message":"维护中"})"));
    click("retryButton");
    ASSERT_TRUE(comesUp("getDeviceCodeAgainButton"));
    EXPECT_FALSE(shows("userCode"));
    EXPECT_EQ(textOf("failureMessage"), QStringLiteral("操作失败：维护中"));
    EXPECT_FALSE(shows("getDeviceCodeButton"));
    screenshot("requestFailed");

    // Get-code-again, then Cancel: back to the steps with no message.
    server.answer("/v1/device/code", LoopbackAnswer::json(200, challengeJSON(150, 5)));
    click("getDeviceCodeAgainButton");
    ASSERT_TRUE(comesUp("userCode"));
    EXPECT_EQ(textOf("waitingText").toStdString(), L10n::format("account.deviceCode.waiting", {2}));
    click("cancelButton");
    ASSERT_TRUE(comesUp("getDeviceCodeButton"));
    EXPECT_TRUE(shows("signInSteps"));
    EXPECT_FALSE(shows("failureMessage"));
    EXPECT_EQ(model->deviceLoginState().kind, Kind::idle);
}

// Whole minutes rounded down, but at least 1: 150 s gives 2, 119 s gives 1 and 0 s also gives 1.
// The huge value is divided as it is, without the lifetime bound the model applies.
TEST_F(AccountPageTest, CodeLifetimeShowsInWholeMinutes)
{
    const struct {
        long long expiresIn;
        long long minutes;
    } cases[] = {{900, 15}, {150, 2}, {120, 2}, {119, 1}, {0, 1}, {1LL << 62, (1LL << 62) / 60}};
    for (const auto& item : cases)
        EXPECT_EQ(AccountPage::minutesLeft(item.expiresIn), item.minutes) << item.expiresIn;
}

TEST_F(AccountPageTest, ServerTextIsShownAsWrittenAndOnlyWebAddressesAreOpened)
{
    const std::string hostile = "<b>x</b><img src=x>";
    start();
    show();
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://tessra.cn/device?code=A", true},
        {"HTTP://tessra.cn/device", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"tessra://plugin/x", false},
        {"https://", false},
        {"not a url at all", false},
        {"", false},
    };
    for (const auto& item : cases) {
        opened.clear();
        // The values are pasted into the JSON without escaping, so a row's address must hold no
        // quote or backslash.
        const std::string body = R"({"device_code":"d","user_code":")" + std::string("<b>x</b><img src=x>")
            + R"(","verification_uri":"<i>uri</i>","verification_uri_complete":")" + item.address
            + R"(","expires_in":600,"interval":5})";
        server.answer("/v1/device/code", LoopbackAnswer::json(200, body));
        model->startSignIn();
        ASSERT_TRUE(comesUp("userCode"));
        EXPECT_EQ(textOf("userCode").toStdString(), hostile);
        EXPECT_EQ(find<TessraText>("userCode")->textFormat(), Qt::PlainText);
        EXPECT_EQ(textOf("verificationURI"), QStringLiteral("<i>uri</i>"));
        click("openVerificationButton");
        // The button is there for refused addresses as well; clicking it then opens nothing.
        EXPECT_EQ(opened.size(), item.opens ? 1U : 0U) << item.address;
        EXPECT_EQ(AccountPage::isWebAddress(item.address), item.opens) << item.address;
        model->cancelSignIn();
    }
    // A failure message from the server is plain text too.
    server.answer("/v1/device/code", LoopbackAnswer::json(400, R"({"message":"<b>bold</b>"})"));
    model->startSignIn();
    ASSERT_TRUE(becomes([&] { return textOf("failureMessage") == QStringLiteral("操作失败：<b>bold</b>"); }));
    EXPECT_EQ(find<TessraText>("failureMessage")->textFormat(), Qt::PlainText);
}

TEST_F(AccountPageTest, ShowsTheProfileWithRefreshAndSignOut)
{
    signInEarlier(home / "data", server);
    start();
    show();
    ASSERT_TRUE(shows("profileCard"));
    EXPECT_FALSE(shows("signedOutCard"));
    EXPECT_EQ(textOf("displayName"), QStringLiteral("阿明"));
    EXPECT_EQ(textOf("email"), QStringLiteral("ming@tessra.cn"));
    EXPECT_EQ(find<AccountAvatar>("avatar")->initial(), QStringLiteral("阿"));
    // The one request is the token poll made by signInEarlier().
    EXPECT_TRUE(server.requests().size() == 1) << "opening the page asks nothing";
    screenshot("signedIn");

    HeldAnswer profile;
    server.answer("/v1/me", profile.handler());
    click("refreshButton");
    ASSERT_TRUE(comesUp("refreshSpinner"));
    EXPECT_FALSE(shows("refreshButton"));
    profile.give(profileAnswer("<b>Ming</b>"));
    ASSERT_TRUE(comesUp("refreshButton"));
    EXPECT_FALSE(shows("refreshSpinner"));
    EXPECT_EQ(textOf("displayName"), QStringLiteral("<b>Ming</b>"));
    EXPECT_EQ(find<TessraText>("displayName")->textFormat(), Qt::PlainText);

    click("signOutButton");
    ASSERT_TRUE(comesUp("signedOutCard"));
    EXPECT_TRUE(shows("getDeviceCodeButton"));
    EXPECT_FALSE(model->accountUser());
}

TEST_F(AccountPageTest, TheShownNameFallsBackToTheAddressAndTheInitialToT)
{
    const struct {
        const char* displayName;
        const char* email;
        const char* shown;
        const char* initial;
    } cases[] = {
        {"阿明", "ming@tessra.cn", "阿明", "阿"},
        {"", "ming@tessra.cn", "ming@tessra.cn", "M"},
        {"", "", "", "T"},
        {"émile", "e@x.cn", "émile", "É"},
        {"\xF0\x9F\x98\x80 smile", "s@x.cn", "\xF0\x9F\x98\x80 smile", "\xF0\x9F\x98\x80"},
    };
    // The emoji in the last row is two UTF-16 units in a QString, so taking just the first QChar
    // would yield half a character.
    for (const auto& item : cases) {
        AccountUser user;
        user.displayName = item.displayName;
        user.email = item.email;
        EXPECT_EQ(AccountPage::displayName(user).toStdString(), item.shown);
        EXPECT_EQ(AccountPage::initial(user).toStdString(), item.initial);
    }
}

} // namespace
} // namespace tessra::test
