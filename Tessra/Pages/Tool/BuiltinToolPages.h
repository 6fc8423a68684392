#pragma once

#include <functional>
#include <string_view>

class QWidget;

namespace tessra {

class PageToolbar;
class TessraAppModel;

/// The native pages of the built-in tools, by the page identifier of their descriptor.
/// A page that is not built yet shows the tool page's placeholder in its place.
class BuiltinToolPages final {
public:
    BuiltinToolPages() = delete;

    static constexpr std::string_view kMultiApp = "multiApp";

    /// Whether `identifier` names one of the pages of the scroll layout's table.
    [[nodiscard]] static bool isTablePage(std::string_view identifier);

    /// The page of a table identifier, fresh for each call; null for any other identifier.
    /// The page adds its own controls to the tool page's `toolbar`, which outlives it.
    /// `openStorageCleaner` is for the system information page.
    [[nodiscard]] static QWidget* makePage(std::string_view identifier, TessraAppModel* model, PageToolbar* toolbar,
                                           const std::function<void()>& openStorageCleaner, QWidget* parent);

    /// The multi-app plug-in's page, which fills the tool page without padding.
    [[nodiscard]] static QWidget* makeMultiAppPage(TessraAppModel* model, QWidget* parent);
};

} // namespace tessra
