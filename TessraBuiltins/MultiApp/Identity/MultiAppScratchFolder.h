#pragma once

#include <filesystem>

namespace tessra {

/// A fresh folder of the program's private temporary folder, removed with everything in
/// it when the object goes: where the identity engine and the applet builder keep the
/// files they hand to tools, outside the bundles they change.
class MultiAppScratchFolder final {
public:
    /// Throws `std::filesystem::filesystem_error`.
    MultiAppScratchFolder();
    ~MultiAppScratchFolder();
    MultiAppScratchFolder(const MultiAppScratchFolder&) = delete;
    MultiAppScratchFolder& operator=(const MultiAppScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const noexcept { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace tessra
