#pragma once

#include <functional>
#include <string>

class QWidget;

namespace tessra {

class TessraAppModel;

/// How the detail column makes the page of each selection. A page gets the model and
/// lives until the selection changes; the detail column owns it. Pages that are not
/// built yet show a placeholder with the page's title.
struct WindowPages final {
    using MakePage = std::function<QWidget*(TessraAppModel&)>;
    using MakeToolPage = std::function<QWidget*(TessraAppModel&, const std::string& pluginID)>;

    MakePage home;
    MakePage market;
    MakePage manager;
    MakePage account;
    MakeToolPage tool;

    /// Every page a placeholder.
    [[nodiscard]] static WindowPages placeholders();
    /// A page that is not available yet: its title (a key of the host tables) and a line saying so.
    [[nodiscard]] static QWidget* placeholder(const std::string& titleKey, const char* systemImage);
};

} // namespace tessra
