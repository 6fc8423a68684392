// Stands in for the main program in the update flow's tests; they copy it into fake
// bundles. It makes the program's model, checks for an update and installs it, and
// prints what the user would see:
//
//   UpdateDriver [--team <team> --anchor <Base64 key>] [--linger]
//       "phase <kind> <message>" for every phase, "toast <text>" for every toast, and
//       "event loop ended" once the application was asked to quit; with --linger the
//       program then stays, as one whose termination hangs.
#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/Ed25519PublicKey.h"
#include "Platform/Qt/QtMainQueue.h"
#include "Tessra/Model/ContainerServices.h"
#include "Tessra/Model/TessraAppModel.h"
#include "TessraCore/Account/AccountService.h"
#include "TessraCore/Update/AppUpdateService.h"

#include <QCoreApplication>

#include <chrono>
#include <iostream>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace tessra;

const char* kindName(AppUpdatePhase::Kind kind)
{
    switch (kind) {
    case AppUpdatePhase::Kind::idle: return "idle";
    case AppUpdatePhase::Kind::checking: return "checking";
    case AppUpdatePhase::Kind::downloading: return "downloading";
    case AppUpdatePhase::Kind::installing: return "installing";
    case AppUpdatePhase::Kind::failed: return "failed";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<std::string> team;
    std::vector<Ed25519PublicKey> anchors;
    bool linger = false;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        if (arguments[index] == "--team" && index + 1 < arguments.size())
            team = std::string(arguments[++index]);
        else if (arguments[index] == "--anchor" && index + 1 < arguments.size())
            anchors.emplace_back(Base64::decoded(arguments[++index]).value());
        else if (arguments[index] == "--linger")
            linger = true;
    }

    QCoreApplication application(argc, argv);
    MainQueue::install(std::make_shared<QtMainQueue>());
    ContainerServices::UpdaterFactory makeUpdater;
    if (team) {
        makeUpdater = [team, anchors](const PluginPaths& paths) {
            return std::make_unique<AppUpdateService>(paths, AccountService::defaultBaseURL(), team, SealAnchors(anchors));
        };
    }
    {
        TessraAppModel model([&](const RepositoryConfig& repository) {
            return ContainerServices::startWithUpdater(repository, makeUpdater);
        });
        QObject::connect(&model, &TessraAppModel::appUpdatePhaseChanged, &model, [&model] {
            std::cout << "phase " << kindName(model.appUpdatePhase().kind) << " " << model.appUpdatePhase().message << std::endl;
        });
        QObject::connect(&model.toasts(), &TessraToastCenter::toastChanged, &model, [&model] {
            if (model.toasts().toast())
                std::cout << "toast " << model.toasts().toast()->text.toStdString() << std::endl;
        });
        model.checkForAppUpdate(false, [&model] { model.installAppUpdate(); });
        QCoreApplication::exec();
        std::cout << "event loop ended" << std::endl;
    }
    if (linger)
        std::this_thread::sleep_for(std::chrono::hours(1));
    return 0;
}
