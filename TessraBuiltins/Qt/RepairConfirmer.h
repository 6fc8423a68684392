#pragma once

namespace tessra {

/// The programs' answer to `SecurityFixLaunch`'s repair question: a message box.
class RepairConfirmer final {
public:
    RepairConfirmer() = delete;

    /// Makes a message box the confirmer: the prompt's texts shown as plain text (its
    /// title names the application), modal over the active window (over the whole
    /// application without one), Cancel the default and the Escape button. It answers
    /// exactly once: true for the confirm button; false for Cancel, Escape, closing the
    /// box or its destruction. Main thread, after the application exists.
    static void install();
};

} // namespace tessra
