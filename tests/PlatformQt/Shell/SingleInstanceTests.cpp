#include "Platform/Qt/SingleInstance.h"
#include "Platform/Shell/InstanceChannel.h"
#include "Platform/ToolRunner.h"
#include "tests/Support/CoreApplication.h"
#include "tests/Support/StaleSocket.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/Support/UnprivilegedChild.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kIdentifier = "cn.tessra.test.instance";

/// A claimed, listening instance in a folder of the test's own, with what it received.
struct ListeningInstance {
    test::CoreApplication application;
    test::TemporaryDirectory root;
    fs::path folder = InstanceChannel::prepareFolder(root / "instances");
    std::unique_ptr<SingleInstance> instance = SingleInstance::claim(kIdentifier, folder);
    std::vector<std::string> received;

    ListeningInstance()
    {
        if (!instance)
            throw std::runtime_error("the instance is taken");
    }
    void listen()
    {
        instance->listen([this](const std::string& url) { received.push_back(url); });
    }

    /// Runs `send` on a thread of its own while the event loop serves the instance.
    template <class Send>
    auto whileServing(Send send)
    {
        auto result = std::async(std::launch::async, send);
        EXPECT_TRUE(test::eventuallyHandlingEvents([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        QCoreApplication::processEvents();
        return result.get();
    }
};

/// Writes `bytes` to the socket, ends the writing side, and returns what came back.
std::string exchangeRaw(const fs::path& socket, const std::string& bytes)
{
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    socket.native().copy(address.sun_path, socket.native().size());
    if (::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return "(no connection)";
    }
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const auto written = ::send(descriptor, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (written <= 0)
            break;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    ::shutdown(descriptor, SHUT_WR);
    std::string reply;
    char buffer[64];
    ssize_t got = 0;
    while ((got = ::recv(descriptor, buffer, sizeof buffer, 0)) > 0)
        reply.append(buffer, static_cast<std::size_t>(got));
    ::close(descriptor);
    return reply;
}

TEST(SingleInstance, OnlyOneClaimHoldsTheInstanceUntilItEnds)
{
    test::TemporaryDirectory root;
    const auto folder = InstanceChannel::prepareFolder(root / "instances");
    auto first = SingleInstance::claim(kIdentifier, folder);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SingleInstance::claim(kIdentifier, folder), nullptr);
    EXPECT_NE(SingleInstance::claim("cn.tessra.test.other", folder), nullptr) << "another program has its own";
    first.reset();
    EXPECT_NE(SingleInstance::claim(kIdentifier, folder), nullptr);
}

TEST(SingleInstance, DeliversTheRawTextOfEachMessage)
{
    ListeningInstance running;
    running.listen();
    const std::vector<std::string> messages = {"tessra://Plugin/cn.Example?x=%2F", "tessra-launcher://toggle", "tessra://market?plugin=中文"};
    for (const auto& message : messages)
        EXPECT_TRUE(running.whileServing([&] { return InstanceChannel::send(running.instance->socketPath(), message); })) << message;
    EXPECT_EQ(running.received, messages);
}

TEST(SingleInstance, CleansTheSocketAnInstanceThatIsGoneLeftBehind)
{
    ListeningInstance running;
    test::leaveStaleSocket(running.instance->socketPath());
    running.listen();
    EXPECT_TRUE(running.whileServing([&] { return InstanceChannel::send(running.instance->socketPath(), "tessra://launcher"); }));
    EXPECT_EQ(running.received, std::vector<std::string> {"tessra://launcher"});
}

TEST(SingleInstance, RefusesMessagesThatAreNotOneLineOfUTF8)
{
    ListeningInstance running;
    running.listen();
    const std::string longest(InstanceChannel::kMaximumMessageBytes, 'a');
    const struct {
        const char* what;
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"the longest line", longest + "\n", true},
        {"a line too long", longest + "a\n", false},
        {"a line too long without its end", longest + longest, false},
        {"no line feed", "tessra://launcher", false},
        {"two lines", "tessra://a\ntessra://b\n", false},
        {"not UTF-8", "tessra://\xff\xfe\n", false},
        {"a truncated character", "tessra://\xe4\xb8\n", false},
        {"a control character", "tessra://a\tb\n", false},
        {"an empty line", "\n", false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        running.received.clear();
        const auto reply = running.whileServing([&] { return exchangeRaw(running.instance->socketPath(), item.bytes); });
        EXPECT_EQ(reply, item.accepted ? "ok\n" : "");
        EXPECT_EQ(running.received.size(), item.accepted ? 1U : 0U);
    }
}

TEST(SingleInstance, RefusesAConnectionOfAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs another user to connect";
    ListeningInstance running;
    running.listen();
    // Let the other user reach the socket, so only the peer check stands in the way.
    const auto socket = running.instance->socketPath();
    test::letUnprivilegedUserReach(socket);
    fs::permissions(socket, fs::perms::all);

    const auto foreign = running.whileServing([&] { return test::runUnprivileged(TESSRA_INSTANCE_CLIENT, {socket.string(), "tessra://launcher"}); });
    EXPECT_EQ(foreign.status, 1) << foreign.output;
    EXPECT_TRUE(running.received.empty());

    const auto own = running.whileServing([&] { return ToolRunner().run(TESSRA_INSTANCE_CLIENT, {socket.string(), "tessra://launcher"}); });
    EXPECT_EQ(own.status, 0);
    EXPECT_EQ(running.received, std::vector<std::string> {"tessra://launcher"});
}

} // namespace
} // namespace tessra
