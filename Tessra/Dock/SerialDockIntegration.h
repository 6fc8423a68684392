#pragma once

#include "Tessra/Shell/DockIntegration.h"
#include "TessraCore/Foundation/SerialQueue.h"

#include <functional>
#include <string_view>

namespace tessra {

/// Puts every call of the Dock integration it wraps on one serial queue, so the applet
/// build, the tile swaps and the reads of the Dock never run side by side. Refreshing
/// the applet returns at once (its outcome goes to the log); the other calls wait for
/// their turn and hand back the result or the exception. Callers on the main thread.
class SerialDockIntegration final : public DockIntegration {
public:
    static constexpr std::string_view kQueueLabel = "cn.tessra.dock";

    /// `dock` must outlive this object; the queue's work is finished before it goes.
    explicit SerialDockIntegration(DockIntegration& dock);
    ~SerialDockIntegration() override;

    void refreshHelperIfNeeded() override;
    [[nodiscard]] bool isReplaced() const override;
    void replaceLaunchpadTile() override;
    void restoreLaunchpadTile() override;

    /// Returns once every call queued before it has run.
    void drain();

private:
    /// Runs `work` on the queue and waits for it, rethrowing what it threw.
    void runAndWait(const std::function<void()>& work) const;

    DockIntegration& m_dock;
    mutable SerialQueue m_queue;
};

} // namespace tessra
