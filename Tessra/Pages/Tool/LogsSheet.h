#pragma once

#include "TessraCore/Host/PluginInstallation.h"

#include <QDialog>
#include <QStringList>

class QVBoxLayout;

namespace tessra {

class TessraAppModel;

/// The recent lines of one plug-in's log, oldest first, as they stand in the file. It
/// reads the file when it opens and again on refresh; it does not follow it.
class LogsSheet final : public QDialog {
    Q_OBJECT

public:
    /// At most this many lines are read and shown.
    static constexpr int kLineCount = 400;

    LogsSheet(TessraAppModel* model, PluginInstallation plugin, QWidget* parent = nullptr);

    [[nodiscard]] const PluginInstallation& plugin() const noexcept { return m_plugin; }
    [[nodiscard]] const QStringList& lines() const noexcept { return m_lines; }

    /// Reads the last lines of the plug-in's log again and shows them.
    void reload();

private:
    void showLines();

    TessraAppModel* const m_model;
    const PluginInstallation m_plugin;
    QStringList m_lines;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
};

} // namespace tessra
