#pragma once

#include "Tessra/Model/TessraAppModel.h"

#include <functional>
#include <string>

class QDialog;
class QWidget;

namespace tessra {

/// How the root view makes each of its four sheets, as a child of the window. The
/// sheet closes itself (accept or reject); the root view then clears the model member
/// behind it. Sheets that are not built yet are placeholders with a Cancel button.
struct WindowSheets final {
    std::function<QDialog*(TessraAppModel&, const std::string& pluginID, QWidget* window)> install;
    std::function<QDialog*(TessraAppModel&, const TessraAppModel::PermissionRequest&, QWidget* window)> permission;
    std::function<QDialog*(TessraAppModel&, const PluginInstallation&, QWidget* window)> logs;
    std::function<QDialog*(TessraAppModel&, QWidget* window)> appUpdate;

    [[nodiscard]] static WindowSheets placeholders();
    /// A sheet that is not available yet: `title` (shown as plain text) and Cancel.
    [[nodiscard]] static QDialog* placeholder(const QString& title, const QString& objectName, QWidget* window);
};

} // namespace tessra
