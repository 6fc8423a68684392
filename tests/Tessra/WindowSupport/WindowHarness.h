#pragma once

// The harness of the main window's page tests: a QApplication on the xcb platform of
// the suite's X server (Xvfb), the Qt main queue, a private data root, the fake model,
// pages shown in a real top-level window, screenshots in both languages and clicks
// through xdotool. Link a test folder with tessra_window_test() from WindowTests.cmake.

#include "InterfaceKit/TessraUICore/TessraStyle.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Platform/Qt/QtMainQueue.h"
#include "TessraCore/Foundation/MainQueue.h"

#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/Support/X11Keyboard.h"
#include "tests/Tessra/WindowSupport/FakeServices.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QLayout>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessra::test {

/// The two languages every page's screenshot is taken in.
inline const std::vector<std::string>& screenshotLanguages()
{
    static const std::vector<std::string> languages{"zh_CN", "en"};
    return languages;
}

/// The language the process runs in now, as screenshots name it: "zh_CN" or "en".
inline std::string currentScreenshotLanguage()
{
    const char* language = std::getenv("LANGUAGE");
    return language != nullptr && std::string(language).rfind("en", 0) == 0 ? "en" : "zh_CN";
}

/// Saves a grab of `widget` as build/screenshots/<page>-<language>.png; returns the path.
inline QString saveScreenshot(QWidget& widget, const std::string& page)
{
    const QString folder = QString::fromUtf8(TESSRA_BUILD_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') +
                         QString::fromStdString(page + "-" + currentScreenshotLanguage()) + QStringLiteral(".png");
    QApplication::processEvents();
    widget.grab().save(path);
    return path;
}

/// Whether `label` shows its whole text: nothing elided, nothing clipped.
inline bool showsWholeText(const TessraText& label)
{
    return label.text() == label.fullText() && label.width() >= label.sizeHint().width();
}

/// `widget`'s rectangle in the coordinates of `ancestor`.
inline QRect rectIn(const QWidget& widget, const QWidget& ancestor)
{
    return {widget.mapTo(&ancestor, QPoint(0, 0)), widget.size()};
}

/// Handles events until `condition` holds or `milliseconds` pass; whether it held.
inline bool handleEventsUntil(const std::function<bool()>& condition, int milliseconds = 10000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

/// The descendant of `root` named `name`, of type `Widget`; fails the test when missing.
template <class Widget>
Widget* child(const QObject& root, const QString& name)
{
    auto* found = root.findChild<Widget*>(name);
    EXPECT_NE(found, nullptr) << "no " << name.toStdString();
    return found;
}

/// Clicks `button` in its centre through Qt.
inline void click(QAbstractButton* button)
{
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

/// Moves the X pointer to the centre of `widget` and clicks there with xdotool, as a
/// person would; the click goes through the X server like a real one. Whether xdotool
/// ran. Windows of other tests could lie over that point on the suite's shared server:
/// tests that click this way run on a private one (WindowTest(true)).
inline bool xdotoolClick(QWidget& widget)
{
    const QPoint centre = widget.mapToGlobal(widget.rect().center());
    const std::string command = "xdotool mousemove --sync " + std::to_string(centre.x()) + " " +
                                std::to_string(centre.y()) + " click 1";
    return std::system(command.c_str()) == 0;
}

/// Every window test: an application on the xcb platform of the suite's X server (or,
/// with `privateServer`, of an Xvfb of the test's own, for pointer and keyboard input;
/// offscreen only where no X server is at hand), the Qt main queue installed, and
/// TESSRA_HOME on a data root of the test's own.
class WindowTest : public ::testing::Test {
protected:
    explicit WindowTest(bool privateServer = false)
        : m_platform(privateServer), m_previousQueue(MainQueue::install(std::make_shared<QtMainQueue>()))
    {
        // The programs' own style, so pages look (and lay out) as they do in the program.
        TessraStyle::install();
    }
    ~WindowTest() override
    {
        m_windows.clear();
        QApplication::processEvents();
        MainQueue::install(m_previousQueue);
    }

    /// The data root the services and the model use.
    [[nodiscard]] std::filesystem::path dataRoot() const { return home / "data"; }

    /// The model over fake services on the test's data root.
    [[nodiscard]] FakeModel makeModel(const std::function<void(FakeServices&)>& seed = {})
    {
        return makeFakeModel(dataRoot(), seed);
    }

    /// Shows `content` as the only content of a plain top-level window of `size` and
    /// waits until the X server has mapped it. The window owns the content.
    QWidget& showInWindow(QWidget* content, QSize size = {1180, 760})
    {
        auto window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("testWindow"));
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        window->resize(size);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get())) << "the window never appeared";
        m_windows.push_back(std::move(window));
        return *m_windows.back();
    }

    /// Destroys every window shown so far, with its content.
    void destroyWindows()
    {
        m_windows.clear();
        QApplication::processEvents();
    }

    /// Runs `body` once in each screenshot language, with LANGUAGE set for it.
    static void inEachLanguage(const std::function<void(const std::string& language)>& body)
    {
        for (const std::string& language : screenshotLanguages()) {
            ScopedEnvironmentVariable variable("LANGUAGE", language);
            body(language);
        }
    }

private:
    struct Platform {
        explicit Platform(bool privateServer)
        {
            const char* display = std::getenv("DISPLAY");
            if (display != nullptr)
                m_sharedDisplay = display;
            if (privateServer)
                m_server = std::make_unique<PrivateXServer>();
            display = std::getenv("DISPLAY");
            setenv("QT_QPA_PLATFORM", display != nullptr && *display != '\0' ? "xcb" : "offscreen", 1);
        }
        ~Platform()
        {
            if (!m_server)
                return;
            m_server.reset();
            if (m_sharedDisplay)
                setenv("DISPLAY", m_sharedDisplay->c_str(), 1);
        }
        Platform(const Platform&) = delete;
        Platform& operator=(const Platform&) = delete;

        std::optional<std::string> m_sharedDisplay;
        std::unique_ptr<PrivateXServer> m_server;
    };

    Platform m_platform;
    int m_argc = 1;
    char m_name[12] = "page-tests";
    char* m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
    std::shared_ptr<MainQueue> m_previousQueue;

protected:
    TemporaryDirectory home;
    ScopedEnvironmentVariable dataRootVariable{"TESSRA_HOME", (home / "data").string()};

private:
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

} // namespace tessra::test
