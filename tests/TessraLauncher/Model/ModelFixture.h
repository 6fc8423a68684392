#pragma once

#include "tests/TessraLauncher/Model/LauncherFixtures.h"

#include "Platform/Qt/QtMainQueue.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/MainQueue.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraLauncher/Model/LauncherModel.h"

#include "tests/Support/CoreApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tessra::test {

/// A launcher model over a multi-app service in a temporary home, with a Qt main queue
/// and a clock the test sets.
class LauncherModelTest : public ::testing::Test {
protected:
    LauncherModelTest()
        : m_previousQueue(MainQueue::install(std::make_shared<QtMainQueue>()))
    {
        registerLauncherTexts();
    }
    ~LauncherModelTest() override { MainQueue::install(m_previousQueue); }

    /// A model as the program makes one, with the test's clock.
    [[nodiscard]] std::unique_ptr<LauncherModel> makeModel()
    {
        auto model = std::make_unique<LauncherModel>(service, home.discovery());
        model->setClock([this] { return now; });
        return model;
    }
    /// Reloads and handles events until the result is applied.
    [[nodiscard]] static bool reloads(LauncherModel& model)
    {
        model.reload();
        return eventuallyHandlingEvents([&] { return !model.isLoading(); });
    }

    CoreApplication application;
    LauncherHome home;
    std::shared_ptr<MultiAppService> service = std::make_shared<MultiAppService>(PluginPaths(home.dataRoot));
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(std::chrono::hours(500000));

private:
    std::shared_ptr<MainQueue> m_previousQueue;
};

} // namespace tessra::test
