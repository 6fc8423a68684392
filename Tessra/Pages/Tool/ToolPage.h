#pragma once

#include "Tessra/Pages/Tool/UISchemaRunCommand.h"
#include "TessraCore/Host/PluginInstallation.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace tessra {

class PageToolbar;
class TessraAppModel;

/// The page of one plug-in in the detail column: the multi-app page, the plug-in's own
/// view, a built-in tool page, the page drawn from its UI schema or a placeholder, with
/// the disabled banner and the error card above it; the not-installed state when the
/// plug-in has no record. It keeps no state of its own: it follows the model's
/// installed list and decides again on every change, rebuilding only what changed.
class ToolPage final : public QWidget {
    Q_OBJECT

public:
    /// How the page is laid out.
    enum class Layout { notInstalled, multiApp, native, scroll };

    ToolPage(TessraAppModel* model, std::string pluginID, QWidget* parent = nullptr);

    [[nodiscard]] const std::string& pluginID() const noexcept { return m_pluginID; }
    [[nodiscard]] Layout layoutKind() const noexcept { return m_shown.layout; }

    /// Runs a command of this page's plug-in through the dispatcher; `done` gets the
    /// result on the main thread, a thrown error as a failed result with its text.
    void runCommand(const std::string& commandID, std::vector<std::string> arguments,
                    std::function<void(CommandResult)> done) const;
    /// Shows the storage cleaner's page.
    void openStorageCleaner() const;

private:
    /// What the content is made from; the content is rebuilt only when this changes.
    struct Content {
        Layout layout = Layout::notInstalled;
        std::optional<std::string> builtinPage;
        std::vector<UISchemaPage> schemaPages;
        std::string runtime;
        friend bool operator==(const Content&, const Content&) = default;
    };
    /// What the banners are made from.
    struct Banners {
        bool disabled = false;
        std::optional<std::string> lastError;
        friend bool operator==(const Banners&, const Banners&) = default;
    };

    void refresh();
    [[nodiscard]] Content contentOf(const PluginInstallation& installation) const;
    void buildContent(const Content& content);
    [[nodiscard]] QWidget* makeNotInstalled();
    [[nodiscard]] QWidget* makeScroll(const Content& content, QWidget* parent);
    [[nodiscard]] QWidget* makeTablePage(const Content& content, QWidget* parent);
    void buildBanners(const Banners& banners);

    QPointer<TessraAppModel> m_model;
    const std::string m_pluginID;
    QVBoxLayout* const m_root;
    QWidget* m_content = nullptr;
    /// The page's own title row; none in the not-installed state.
    PageToolbar* m_toolbar = nullptr;
    /// Holds the banners in every layout; hidden while it holds none.
    QWidget* m_bannerBlock = nullptr;
    std::optional<PluginInstallation> m_installation;

    struct Shown {
        Layout layout = Layout::notInstalled;
        std::optional<Content> content;
        std::optional<Banners> banners;
    } m_shown;
};

} // namespace tessra
