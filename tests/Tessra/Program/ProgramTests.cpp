/*
 * Starts the built program as a separate process on a private X server and session bus and judges
 * it from outside, by its windows, exit status, standard error and files. ChildProgram owns the
 * process, FakeDesktop plays the tray and the window manager, and SilentServer accepts connections
 * without answering. The environment carries the data root and the server address, so these are
 * set before the program starts. Conditions are polled, because the program runs at its own pace.
 * The tests cover quitting in the middle of work, second starts, the tray item and the launcher's
 * life.
 */
#include "TessraCore/Foundation/TessraIdentity.h"
#include "tests/Support/BundleFixture.h"
#include "tests/Support/CoreApplication.h"
#include "tests/Support/PrivateSessionBus.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/Support/X11Keyboard.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

/// A program the test started; killed if it is still running at the end.
class ChildProgram final {
public:
    /// Starts `program` with `arguments`, its standard error into `standardError` when given.
    explicit ChildProgram(const fs::path& program, std::vector<std::string> arguments = {},
                          const std::optional<fs::path>& standardError = std::nullopt)
    {
        // argv takes pointers to writable characters, so the path is copied into a string of its
        // own. The arguments were taken by value for the same reason, and the strings stay alive
        // until the spawn call has returned.
        std::string path = program.string();
        std::vector<char*> argv{path.data()};
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        // The argument list must end with a null pointer.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // O_TRUNC empties the file at each start, so a test can use one path for several programs
        // and read just the last one's output.
        if (standardError)
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, standardError->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // posix_spawn() returns the error number itself and does not search PATH. Passing
        // `environ` gives the child the environment as it is now, including variables a test has
        // set for its scope.
        const int started = posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0)
            throw std::runtime_error("cannot start " + path);
    }

    ~ChildProgram()
    {
        // A program whose status is known has already been reaped. Its pid may belong to another
        // process by now, so it must not be signalled.
        if (m_status)
            return;
        // After the kill the process is waited for, so that no zombie is left and the program is
        // gone before the objects declared ahead of it are destroyed.
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }

    // A copy would kill and wait for the same pid a second time.
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    /// The exit status once the program has ended by itself; nothing while it runs.
    [[nodiscard]] std::optional<int> exitStatus()
    {
        int status = 0;
        // With WNOHANG the call returns 0 while the program runs. The status is kept because a
        // process can be reaped just once, and later calls answer from the stored value. An end by
        // signal becomes 128 plus its number, so signal 9 gives 137 and cannot pass for a normal 0
        // or 1.
        if (!m_status && waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return m_status;
    }

private:
    pid_t m_pid = -1;
    // Set once the process has been reaped; the destructor relies on this too.
    std::optional<int> m_status;
};

/// A client of the X server that plays the desktop: it owns the system tray, so tray
/// items ask it to dock them, and it closes windows as a window manager's close button does.
class FakeDesktop final {
public:
    FakeDesktop()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        // xcb_connect() returns an object even when it fails, so the error has to be asked for.
        // The null display name means that the DISPLAY variable picks the server.
        if (xcb_connection_has_error(m_connection) != 0)
            throw std::runtime_error("no X server");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        m_tray = xcb_generate_id(m_connection);
        // The window is never mapped. It exists to own the tray selection, which needs a window as
        // its owner.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_tray, m_root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        m_trayOpcode = atom("_NET_SYSTEM_TRAY_OPCODE");
        // Tray items find the tray through the owner of this selection; the 0 at its end is the
        // screen's number.
        xcb_set_selection_owner(m_connection, m_tray, atom("_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
        // xcb buffers requests, so without the flush the server might not learn of the new owner
        // while the test waits.
        xcb_flush(m_connection);
    }

    ~FakeDesktop() { xcb_disconnect(m_connection); }

    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    /// The windows that asked the tray to dock them so far.
    [[nodiscard]] const std::vector<xcb_window_t>& dockRequests()
    {
        // Takes the events that have arrived without blocking, which suits a call repeated by
        // polling. Requests add up in the member, so one seen earlier is still there in the next
        // call. xcb hands over each event as allocated memory that the caller frees.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // The top bit of the type marks an event sent by another client, as dock requests are.
            // Masking it turns 161 back into 33, the client message type.
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                constexpr std::uint32_t kRequestDock = 0;
                // The second value of a tray message is the operation, and for a dock request the
                // third is the window to dock.
                if (message->type == m_trayOpcode && message->data.data32[1] == kRequestDock)
                    m_dockRequests.push_back(message->data.data32[2]);
            }
            std::free(event);
        }
        return m_dockRequests;
    }

    /// Asks `window` to close, as a window manager does.
    void close(xcb_window_t window)
    {
        // A close button does not destroy the window. It sends this message and leaves the
        // decision to the program, which is what lets the program hide its window and run on.
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the server delivers the event to the client that created the
        // window.
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
    }

    [[nodiscard]] xcb_window_t focus() const
    {
        // Asks the server and waits for the answer. A failed request gives a null reply, reported
        // as no window.
        const auto reply = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t result = reply != nullptr ? reply->focus : XCB_NONE;
        std::free(reply);
        return result;
    }

    [[nodiscard]] bool exists(xcb_window_t window) const
    {
        const auto reply = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        std::free(reply);
        return reply != nullptr;
    }

private:
    [[nodiscard]] xcb_atom_t atom(const char* name) const
    {
        // The 0 asks the server to create the atom if the name is not known yet, so the result
        // does not depend on whether another client has used it before.
        const auto reply = xcb_intern_atom_reply(m_connection,
            xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_tray = XCB_NONE;
    xcb_atom_t m_trayOpcode = XCB_ATOM_NONE;
    std::vector<xcb_window_t> m_dockRequests;
};

/// The visible top-level windows titled exactly `title`.
std::vector<xcb_window_t> visibleWindowsTitled(const std::string& title)
{
    // xdotool takes the name as a regular expression. The anchors keep out longer titles that
    // contain this one, and special characters in `title` would act as a pattern.
    const auto result = ToolRunner().run("/usr/bin/xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"});
    std::vector<xcb_window_t> windows;
    std::istringstream lines(result.standardOutput);
    // Each output line holds one window id in decimal. When nothing matches there is no output,
    // which gives an empty list.
    for (std::string line; std::getline(lines, line);)
        windows.push_back(static_cast<xcb_window_t>(std::stoul(line)));
    return windows;
}

/// The kinds of the lines the fake launcher wrote ("start", "ready", "quit"…), in order.
std::vector<std::string> launcherEvents(const fs::path& file)
{
    std::vector<std::string> kinds;
    std::ifstream in(file);
    // A line without a space is taken whole, since find() then returns npos. A file that does not
    // exist yet gives an empty list, so callers can poll before the launcher has written anything.
    for (std::string line; std::getline(in, line);)
        kinds.push_back(line.substr(0, line.find(' ')));
    return kinds;
}

/// A port on 127.0.0.1 that takes connections and never answers: every exchange with it
/// waits for the client's idle limit.
class SilentServer final {
public:
    SilentServer()
    {
        // Close-on-exec keeps the started program from inheriting the listening socket.
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port in the zeroed address is 0, so the system picks a free one and getsockname()
        // reads it back. There is no accept(): the kernel completes connections by itself up to
        // the backlog, so clients connect and then wait for an answer.
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_socket, 64) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        m_port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(m_socket); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    [[nodiscard]] std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    int m_socket = -1;
    int m_port = 0;
};

/// The built program in a bundle of the test's own, on a private X server, bus and data
/// root, with the fake launcher in place of the launcher.
class ProgramTest : public testing::Test {
protected:
    ProgramTest()
    {
        // The bundle is copied because its launcher is replaced next, and the built one must stay
        // as it is. Symbolic links are copied as links.
        fs::copy(TESSRA_BUNDLE_DIR, bundle, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        const fs::path launcher = bundle / "Contents/Helpers/TessraLauncher.app/Contents/MacOS/TessraLauncher";
        copyExecutable(TESSRA_FAKE_LAUNCHER, launcher);
        fs::last_write_time(launcher, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    /// Types the quit shortcut into the program's window once it has the keyboard; how
    /// long the program took to end after that, nothing when it did not end within 10 s.
    std::optional<std::chrono::milliseconds> quitThroughTheShortcut(ChildProgram& running)
    {
        std::vector<xcb_window_t> windows;
        // The assignment inside the condition keeps the list from the last poll, so the window
        // found here is the one whose focus is checked next.
        EXPECT_TRUE(eventually([&] { return (windows = visibleWindowsTitled("Tessra")).size() == 1; }));
        // Keys go to whichever window has the keyboard, so typing earlier could send the shortcut
        // nowhere.
        if (windows.empty() || !eventually([&] { return desktop.focus() == windows.front(); }))
            return std::nullopt;
        typeKeys("ctrl+q");
        // The clock starts after the typing, so the time covers the program's way out plus the
        // delay of the polling.
        const auto typed = std::chrono::steady_clock::now();
        if (!eventually([&] { return running.exitStatus().has_value(); }, std::chrono::seconds(10)))
            return std::nullopt;
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - typed);
    }

    // Members are built from top to bottom and destroyed in reverse. The desktop connects to the
    // server above it, and the data root and the bundle paths need the folder, so this order has
    // to stay.
    const CoreApplication application;
    const PrivateXServer server;
    const PrivateSessionBus bus;
    FakeDesktop desktop;
    TemporaryDirectory folder;
    const ScopedEnvironmentVariable dataRoot{"TESSRA_HOME", (folder / "data").string()};
    const fs::path bundle = folder / "Tessra.app";
    const fs::path program = bundle / "Contents/MacOS/Tessra";
};

TEST_F(ProgramTest, QuittingWhileATransferWaitsForItsServerEndsWithinASecond)
{
    // Declared before the program, so the server is still listening while the program runs and
    // when it is killed at the end of a failed test.
    const SilentServer silent;
    // The start-up refresh asks the default repository there and waits for an answer.
    const ScopedEnvironmentVariable apiBase("TESSRA_API_BASE", silent.baseURL());
    ChildProgram running(program);
    // The first start builds the Dock applet, whose tools run to their end; here the
    // transfer is what must not hold the program.
    const fs::path applet = fs::path(std::getenv("HOME")) / "Applications/Tessra 启动台.app/Contents/Info.plist";
    ASSERT_TRUE(eventually([&] { return fs::exists(applet); }));
    const auto took = quitThroughTheShortcut(running);
    ASSERT_TRUE(took.has_value()) << "the program did not end";
    // The helper waits up to 10 s, so a program that is merely slow fails here with its time, and
    // one that hangs fails above.
    EXPECT_LT(*took, std::chrono::seconds(1));
    EXPECT_EQ(running.exitStatus(), std::optional<int>(0));
}

TEST_F(ProgramTest, QuittingRightAfterALargeLocalRefreshBeganEndsWithStatusZero)
{
    const ScopedEnvironmentVariable apiBase("TESSRA_API_BASE", "http://127.0.0.1:9");
    // A local repository of a few thousand entries, copies of the sample repository's first.
    const fs::path repository = folder / "repository";
    nlohmann::json catalog = nlohmann::json::parse(std::ifstream(fs::path(TESSRA_BUILD_DIR) / "examples/repository/catalog.json"));
    const nlohmann::json sample = catalog["plugins"][0];
    catalog["plugins"] = nlohmann::json::array();
    for (int index = 0; index < 3000; ++index) {
        // Each entry gets its own id, such as cn.example.bulk7, both in the entry and in its first
        // version's manifest, so that the two agree.
        nlohmann::json entry = sample;
        const std::string id = "cn.example.bulk" + std::to_string(index);
        entry["id"] = id;
        entry["versions"][0]["manifest"]["id"] = id;
        catalog["plugins"].push_back(std::move(entry));
    }
    writeFile(repository / "catalog.json", catalog.dump());
    // The JSON library reads a list of name and value pairs as an object. The additional braces
    // around the inner one make it an array with a single repository.
    const nlohmann::json repositories = {
        {"repositories",
         {{{"id", "bulk"}, {"name", "Bulk"}, {"kind", "local"}, {"location", repository.string()},
           {"trust", "developer"}, {"enabled", true}}}}};
    // Both files have to be in place before the start, because the refresh under test begins on
    // its own.
    writeFile(folder / "data/Config/repositories.json", repositories.dump());

    ChildProgram running(program);
    // The shortcut is typed as soon as the window has the keyboard, with no wait for the refresh
    // to finish.
    ASSERT_TRUE(quitThroughTheShortcut(running).has_value()) << "the program did not end";
    EXPECT_EQ(running.exitStatus(), std::optional<int>(0)) << "the program crashed on its way out";
}

TEST_F(ProgramTest, ASecondStartWithAURLNoInstanceCanTakeSaysWhyAndEndsWithStatusOne)
{
    const ScopedEnvironmentVariable apiBase("TESSRA_API_BASE", "http://127.0.0.1:9");
    ChildProgram first(program);
    // The window shows that the first program is up, so the starts below meet a running instance.
    ASSERT_TRUE(eventually([&] { return visibleWindowsTitled("Tessra").size() == 1; }));
    // Each URL breaks one rule, and its reason must appear in the error output. The long one has
    // 16 characters of prefix and 65536 of filling, 65552 bytes in all. The bytes ff and fe cannot
    // occur in valid UTF-8.
    const struct {
        const char* what;
        std::string url;
        const char* reason;
    } cases[] = {
        {"a line break", "tessra://plugin/a\nb", "line break"},
        {"over 64 KiB", "tessra://plugin/" + std::string(64 * 1024, 'a'), "longer than 64 KiB"},
        {"invalid UTF-8", "tessra://plugin/\xff\xfe", "not valid UTF-8"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const fs::path standardError = folder / "second.stderr";
        ChildProgram second(program, {item.url}, standardError);
        ASSERT_TRUE(eventually([&] { return second.exitStatus().has_value(); }));
        EXPECT_EQ(second.exitStatus(), std::optional<int>(1));
        // The whole error output is printed on failure, since the status 1 alone does not tell
        // which reason was given.
        EXPECT_NE(readFile(standardError).find(item.reason), std::string::npos) << readFile(standardError);
    }
    // Still no exit status after three refused starts: a bad URL must not take the running
    // instance down.
    EXPECT_FALSE(first.exitStatus()) << "the running program goes on";
}

TEST(TessraProgram, ShowsItsWindowAndTrayItemAnswersASecondStartAndQuitsOnTheQuitShortcut)
{
    const CoreApplication application;
    const PrivateXServer server;
    const PrivateSessionBus bus;
    FakeDesktop desktop;
    TemporaryDirectory folder;
    const ScopedEnvironmentVariable dataRoot("TESSRA_HOME", (folder / "data").string());
    // The window's model asks no server outside the machine.
    const ScopedEnvironmentVariable apiBase("TESSRA_API_BASE", "http://127.0.0.1:9");

    // The built bundle, with the fake launcher in place of the launcher.
    const fs::path bundle = folder / "Tessra.app";
    fs::copy(TESSRA_BUNDLE_DIR, bundle, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const fs::path launcher = bundle / "Contents/Helpers/TessraLauncher.app";
    copyExecutable(TESSRA_FAKE_LAUNCHER, launcher / "Contents/MacOS/TessraLauncher");
    fs::last_write_time(launcher / "Contents/MacOS/TessraLauncher", fs::file_time_type::clock::now() - std::chrono::hours(1));
    // The launcher's events are read from a file beside its app folder, in Contents/Helpers of the
    // copied bundle.
    const fs::path events = launcher.parent_path() / "TessraLauncher.events";
    const fs::path program = bundle / "Contents/MacOS/Tessra";

    ChildProgram first(program);
    std::vector<xcb_window_t> windows;
    ASSERT_TRUE(eventually([&] { return (windows = visibleWindowsTitled("Tessra")).size() == 1; }));
    // Each poll takes in newly arrived events, so a request that comes late is still found.
    ASSERT_TRUE(eventually([&] { return !desktop.dockRequests().empty(); })) << "the tray item never asked to be docked";
    EXPECT_TRUE(desktop.exists(desktop.dockRequests().front()));
    EXPECT_TRUE(eventually([&] { return launcherEvents(events) == std::vector<std::string> {"start", "ready"}; }))
        << "the launcher is started in the background";
    EXPECT_TRUE(fs::is_directory(folder / "data/Config")) << "the launcher plug-in's state is read from the data root given";

    desktop.close(windows.front());
    ASSERT_TRUE(eventually([&] { return visibleWindowsTitled("Tessra").empty(); }));
    ASSERT_FALSE(first.exitStatus()) << "closing the window does not end the program";

    // The second start hands over to the running program and ends with 0, whereas a URL it cannot
    // pass on ends with 1.
    ChildProgram second(program);
    ASSERT_TRUE(eventually([&] { return second.exitStatus().has_value(); }));
    EXPECT_EQ(second.exitStatus(), std::optional<int>(0));
    // The list is filled again because the window shown now may have another id than the one
    // closed before.
    ASSERT_TRUE(eventually([&] { return (windows = visibleWindowsTitled("Tessra")).size() == 1; }))
        << "the running program shows its window again";

    ASSERT_TRUE(eventually([&] { return desktop.focus() == windows.front(); })) << "the shown window takes the keyboard";
    typeKeys("ctrl+q");
    ASSERT_TRUE(eventually([&] { return first.exitStatus().has_value(); }));
    EXPECT_EQ(first.exitStatus(), std::optional<int>(0));
    // The last event is polled for separately, because the program's end does not say whether the
    // launcher has already written its line.
    EXPECT_TRUE(eventually([&] { return launcherEvents(events).back() == "quit"; })) << "the launcher is asked to quit";
}

} // namespace
} // namespace tessra::test
