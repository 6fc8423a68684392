#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace tessra::test {

/// A QApplication on the offscreen platform for the whole test program, for widget
/// tests that need no screen: register one with `testing::AddGlobalTestEnvironment`.
class OffscreenApplication final : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    char m_name[16] = "widget-tests";
    char* m_argv[2] = {m_name, nullptr};
    int m_argc = 1;
    std::unique_ptr<QApplication> m_application;
};

} // namespace tessra::test
