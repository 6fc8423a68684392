#pragma once

#include "InterfaceKit/TessraUICore/TessraGlassPanel.h"
#include "Tessra/Pages/Manager/PluginUpdateRow.h"

#include <vector>

class QVBoxLayout;

namespace tessra {

class TessraText;

/// The orange panel that lists the available plug-in updates under a headline, one
/// row each, in the order given. The manager and home pages both show it.
class PluginUpdatesPanel final : public TessraGlassPanel {
    Q_OBJECT

public:
    /// `padding` around the content on every side.
    explicit PluginUpdatesPanel(int padding, QWidget* parent = nullptr);

    /// Shows `title` over new rows for `rows`; the same rows again are kept as they are.
    void setContent(const QString& title, const std::vector<PluginUpdateRow::Content>& rows);

    [[nodiscard]] const std::vector<PluginUpdateRow*>& rows() const noexcept { return m_rows; }

signals:
    /// The update button of the row of `pluginID` was pressed.
    void updateRequested(const QString& pluginID);

private:
    TessraText* const m_title;
    QVBoxLayout* const m_list;
    std::vector<PluginUpdateRow*> m_rows;
    /// What `m_rows` show.
    std::vector<PluginUpdateRow::Content> m_contents;
};

} // namespace tessra
