#pragma once

#include "TessraLauncher/Removal/PendingRemoval.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QMessageBox;

namespace tessra {

class LauncherView;

/// The launcher's removals: the pending request the item menu records, its confirmation
/// alert, and the work a confirming button starts. The trash, the cleaning and the
/// instance removal run on the worker pool, one removal at a time; the reload and the
/// toast follow here. The pending request outlives a hide of the launcher. Main thread.
class LauncherRemoval final : public QObject {
    Q_OBJECT

public:
    static constexpr double kSuccessToastSeconds = 2.6;
    static constexpr double kErrorToastSeconds = 4.0;

    explicit LauncherRemoval(LauncherView& view);
    ~LauncherRemoval() override;

    [[nodiscard]] const std::optional<PendingRemoval>& pendingRemoval() const noexcept { return m_pending; }
    /// A removal's work runs; every removal entry is disabled meanwhile.
    [[nodiscard]] bool isRemoving() const noexcept { return m_isRemoving; }
    /// The confirmation while a removal is pending (objectName "launcher.removalAlert").
    [[nodiscard]] QMessageBox* alert() const noexcept;

    /// Records the removal and presents its confirmation; nothing else happens until it is confirmed.
    void request(PendingRemoval::Kind kind, const LauncherItem& item);
    /// Does the confirmed work: uninstall (with `alsoClean` the leftover data too), clean,
    /// or delete the instance (keeping its data with `keepData`). A failure shows its text
    /// as an error toast and nothing is reloaded. Ignored while another removal runs.
    void performRemoval(const PendingRemoval& removal, bool alsoClean, bool keepData);

signals:
    void pendingRemovalChanged();
    void isRemovingChanged();

private:
    void presentAlert(const PendingRemoval& removal);
    void clearPending();
    void setRemoving(bool removing);
    void showError(const QString& text);

    LauncherView& m_view;
    std::optional<PendingRemoval> m_pending;
    QPointer<QMessageBox> m_alert;
    bool m_isRemoving = false;
};

} // namespace tessra
