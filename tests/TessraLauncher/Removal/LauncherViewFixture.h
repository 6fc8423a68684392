#pragma once

// The launcher's window controller over a service in a home of the test's own, shown on a
// private X server: fixture bundles in ~/Applications, their leftover data, the
// freedesktop Trash, and the pointer driven through xdotool.

#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Package/PluginText.h"
#include "TessraLauncher/Grid/LauncherPageStrip.h"
#include "TessraLauncher/Model/LauncherItems.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/View/LauncherView.h"
#include "TessraLauncher/Window/LauncherWindow.h"
#include "TessraLauncher/Window/LauncherWindowController.h"

#include "tests/Support/BundleFixture.h"
#include "tests/Support/ScopedUserFolders.h"
#include "tests/TessraLauncher/Grid/LauncherPointer.h"

#include <QBuffer>
#include <QCursor>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tessra::test {

inline std::string launcherString(const char* key)
{
    return PluginText::string(key, LauncherPlugin::pluginID);
}

inline std::string launcherFormat(const char* key, const std::string& argument)
{
    return PluginText::format(key, LauncherPlugin::pluginID, {argument});
}

/// A rounded square in a colour of `name`'s own, as PNG bytes: a fixture bundle's icon.
inline std::string iconBytes(const std::string& name, int side = 128)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const int hue = static_cast<int>(std::hash<std::string>{}(name) % 360);
        QLinearGradient fill(0, 0, 0, side);
        fill.setColorAt(0, QColor::fromHsv(hue, 120, 250));
        fill.setColorAt(1, QColor::fromHsv(hue, 200, 200));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(side * 0.06, side * 0.06, side * 0.88, side * 0.88), side * 0.2, side * 0.2);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

class LauncherViewTest : public WindowTest {
protected:
    LauncherViewTest()
        : WindowTest(true)
    {
        TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore::shared());
    }

    LauncherWindowController& controller() { return *m_controller; }
    LauncherModel& model() { return *controller().model(); }
    /// The view, made at the launcher's first show.
    LauncherView& view() { return *controller().view(); }
    LauncherPageStrip& strip() { return view().pageStrip(); }
    /// A new controller and model over the same service, as a restarted launcher has: its
    /// texts are made in the language of now.
    void restartLauncher()
    {
        m_controller.reset();
        QApplication::processEvents();
        m_controller = makeController();
    }

    /// A bundle ~/Applications/<name>.app of `identifier` (none when empty) whose program does nothing.
    DiscoveredApplication bundle(const std::string& name, const std::string& identifier)
    {
        const std::filesystem::path path = folders.home / "Applications" / (name + ".app");
        std::map<std::string, std::string> keys{
            {"CFBundleExecutable", "run"}, {"CFBundleName", name}, {"CFBundleIconFile", "Icon"}};
        if (!identifier.empty())
            keys["CFBundleIdentifier"] = identifier;
        writeInfoPlist(path, keys);
        writeExecutable(path / "Contents/MacOS/run", "#!/bin/sh\nexit 0\n");
        writeFile(path / "Contents/Resources/Icon.icns", iconBytes(name));
        return {name, identifier.empty() ? path.string() : identifier, identifier, path, false, false, {}};
    }
    /// The leftover data of `identifier`: its data and cache folders, each holding a file.
    std::vector<std::filesystem::path> leftovers(const std::string& identifier)
    {
        std::vector<std::filesystem::path> paths{folders.data / identifier, folders.caches / identifier};
        for (const auto& path : paths)
            writeFile(path / "state", "1");
        return paths;
    }
    /// The names in the home's Trash.
    std::set<std::string> trashed() const
    {
        std::set<std::string> names;
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folders.trashedFiles(), error), end; !error && entry != end;
             entry.increment(error))
            names.insert(entry->path().filename().string());
        return names;
    }

    void showLauncher()
    {
        controller().show();
        // Settled: the entrance and the content's scale are over and the window is active, since
        // its activation right after a show closes a menu opened before it.
        ASSERT_TRUE(handleEventsUntil([this] {
            const LauncherWindow* window = controller().window();
            return controller().isShown() && !window->isInTransition() && !window->paintsSnapshot() && window->isActiveWindow();
        }));
        QApplication::processEvents();
    }
    /// The tile of the filtered item `index` on the screen.
    QPoint tileCentre(int index) { return strip().mapToGlobal(strip().tileRect(index).center().toPoint()); }
    /// Opens the menu of the tile `index` with a secondary click.
    QMenu* openMenu(int index)
    {
        moveTo(tileCentre(index));
        pointer("click 3");
        QMenu* menu = nullptr;
        EXPECT_TRUE(handleEventsUntil([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr && menu->isVisible();
        }));
        return menu;
    }
    /// The entries' names in order, "-" for a separator.
    static std::vector<std::string> entries(const QMenu& menu)
    {
        std::vector<std::string> names;
        for (const QAction* action : menu.actions())
            names.push_back(action->isSeparator() ? "-" : action->objectName().toStdString());
        return names;
    }
    static QAction* entry(const QMenu& menu, const QString& name)
    {
        for (QAction* action : menu.actions())
            if (action->objectName() == name)
                return action;
        return nullptr;
    }
    /// Grabs the launcher window with `over` (a popup or a dialog) painted where it shows on the screen.
    void saveComposite(QWidget& over, const std::string& page)
    {
        QApplication::processEvents();
        QWidget& window = *controller().window();
        QImage image = window.grab().toImage();
        {
            QPainter painter(&image);
            painter.drawPixmap(over.mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0)), over.grab());
        }
        const QString folder = QString::fromUtf8(TESSRA_BUILD_DIR) + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        image.save(folder + QLatin1Char('/') + QString::fromStdString(page + "-" + currentScreenshotLanguage()) +
                   QStringLiteral(".png"));
    }

    ScopedUserFolders folders;
    std::shared_ptr<MultiAppService> service = std::make_shared<MultiAppService>(PluginPaths(folders.dataRoot));

private:
    std::unique_ptr<LauncherWindowController> makeController()
    {
        auto made = std::make_unique<LauncherWindowController>(service);
        made->setReduceMotion([] { return true; });
        made->setModel(std::make_unique<LauncherModel>(service));
        return made;
    }

    std::unique_ptr<LauncherWindowController> m_controller = makeController();
};

} // namespace tessra::test
