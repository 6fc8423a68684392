#pragma once

#include <string>

namespace tessra {

/// The question put to the user before repairing an application the system would
/// block, in the user's language.
struct RepairPrompt final {
    std::string title;
    std::string message;
    std::string confirmButton;
    std::string cancelButton;

    friend bool operator==(const RepairPrompt&, const RepairPrompt&) = default;
};

} // namespace tessra
