#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

namespace tessra::test {

/// A QApplication on the offscreen platform for the whole test program, for widget
/// tests that need no screen: register one with `testing::AddGlobalTestEnvironment`.
/// `started` runs once the application exists (to install a style, say).
class OffscreenApplication final : public ::testing::Environment {
public:
    explicit OffscreenApplication(std::function<void()> started = {}) : m_started(std::move(started)) {}

    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        if (m_started)
            m_started();
    }
    void TearDown() override { m_application.reset(); }

private:
    char m_name[16] = "widget-tests";
    char* m_argv[2] = {m_name, nullptr};
    int m_argc = 1;
    std::function<void()> m_started;
    std::unique_ptr<QApplication> m_application;
};

} // namespace tessra::test
