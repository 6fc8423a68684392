#pragma once

#include "TessraCore/Host/PluginInstallation.h"

#include <QDialog>
#include <QStringList>

#include <cstdint>

class QVBoxLayout;

namespace tessra {

class TessraAppModel;

/// The recent lines of one plug-in's log, oldest first, as they stand in the file. It
/// reads the file on a worker when it opens and again on refresh, saying it is loading
/// until the lines arrive; it does not follow the file.
class LogsSheet final : public QDialog {
    Q_OBJECT

public:
    /// At most this many lines are read and shown.
    static constexpr int kLineCount = 400;

    LogsSheet(TessraAppModel* model, PluginInstallation plugin, QWidget* parent = nullptr);

    [[nodiscard]] const PluginInstallation& plugin() const noexcept { return m_plugin; }
    [[nodiscard]] const QStringList& lines() const noexcept { return m_lines; }
    /// Whether a read is under way (the sheet shows its loading line).
    [[nodiscard]] bool isLoading() const noexcept { return m_loading; }

    /// Reads the last lines of the plug-in's log again, off the main thread, and shows
    /// them; a read still under way is overtaken.
    void reload();

signals:
    /// The lines of the latest read are shown.
    void linesShown();

private:
    void showLines();
    void clearList();

    TessraAppModel* const m_model;
    const PluginInstallation m_plugin;
    QStringList m_lines;
    bool m_loading = false;
    std::uint64_t m_readCount = 0; // the latest read's number; older reads are dropped
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
};

} // namespace tessra
