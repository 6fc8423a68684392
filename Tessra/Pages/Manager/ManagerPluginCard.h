#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"
#include "TessraCore/Host/PluginInstallation.h"

#include <QByteArray>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <optional>

class QHBoxLayout;

namespace tessra {

class MiddleElidedLabel;
class PluginIconView;
class StatusPill;
class TessraGlassIconButton;
class TessraProgressSpinner;
class TessraText;
class TitleLineLayout;
class ToggleSwitch;

/// One installed plug-in on the manager page: icon, name, source and roll-back pills,
/// id, description, version, update policy, last error, progress while busy, the enable
/// switch and the more menu. It shows what it is given and forwards the user's actions
/// as signals; the page calls the model. A refresh never emits anything: the switch
/// reports the user's clicks only.
class ManagerPluginCard final : public TessraGlassPanel {
    Q_OBJECT

public:
    static constexpr int kHeight = 168;

    struct Content {
        PluginInstallation installation;
        std::optional<QByteArray> iconData;
        QString description;
        /// Where the plug-in came from, as its pill says.
        QString source;
        /// An operation runs for the plug-in.
        bool busy = false;
        /// Its progress text while busy, if the model has one.
        std::optional<QString> progress;

        friend bool operator==(const Content&, const Content&) = default;
    };

    explicit ManagerPluginCard(QWidget* parent = nullptr);

    /// Shows `content` in place of what the card showed; the same content again changes nothing.
    void setContent(const Content& content);
    [[nodiscard]] const PluginInstallation& installation() const noexcept { return m_content.installation; }

    [[nodiscard]] ToggleSwitch* enableSwitch() const noexcept { return m_switch; }
    [[nodiscard]] TessraGlassIconButton* moreButton() const noexcept { return m_more; }
    /// The menu the more button opened last; null before the first time.
    [[nodiscard]] QMenu* moreMenu() const noexcept { return m_menu; }

signals:
    /// The user flipped the switch to `enabled`.
    void enableClicked(bool enabled);
    void checkUpdateRequested();
    void rollbackRequested();
    void updatePolicyChosen(int policy);
    void viewLogsRequested();
    void uninstallRequested();

private:
    [[nodiscard]] QWidget* makeHeader();
    [[nodiscard]] QHBoxLayout* makeControlRow();
    void showIcon(const Content& content);
    void openMoreMenu();

    Content m_content;
    bool m_hasContent = false;
    QHBoxLayout* m_headerRow = nullptr;
    PluginIconView* m_icon = nullptr;
    TessraText* m_name = nullptr;
    StatusPill* m_sourcePill = nullptr;
    TitleLineLayout* m_pillRow = nullptr;
    StatusPill* m_rollbackPill = nullptr;
    MiddleElidedLabel* m_id = nullptr;
    TessraText* m_description = nullptr;
    TessraGlassIconButton* m_more = nullptr;
    TessraText* m_version = nullptr;
    TessraText* m_policy = nullptr;
    QWidget* m_error = nullptr;
    TessraText* m_errorText = nullptr;
    QWidget* m_progress = nullptr;
    TessraText* m_progressText = nullptr;
    ToggleSwitch* m_switch = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace tessra
