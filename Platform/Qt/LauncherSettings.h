#pragma once

#include "TessraCore/Foundation/RawValue.h"

#include <filesystem>
#include <string_view>

namespace tessra {

/// The launcher's settings file, which both programs open: the main program's launcher
/// settings page writes the icon size and the grouping, the launcher reads both and
/// writes the icon size from its zoom keys. Every read opens the file afresh, so it sees
/// what the other program wrote; every write reaches the file before the call returns.
/// Any thread (each call has its own `QSettings`).
struct LauncherSettings final {
    LauncherSettings() = delete;

    /// How the launcher's filter bar groups items.
    enum class GroupingMode { custom, category };

    static constexpr std::string_view kIconSizeKey = "TessraLauncherIconSize";
    static constexpr std::string_view kGroupingModeKey = "TessraLauncherGroupingMode";
    static constexpr double kMinimumIconSize = 56;
    static constexpr double kMaximumIconSize = 120;
    static constexpr double kDefaultIconSize = 80;

    /// `$XDG_CONFIG_HOME/Tessra/launcher.conf`, at the time of the call.
    [[nodiscard]] static std::filesystem::path path();

    /// Exactly "category" gives `category`; anything else, or nothing, `custom`.
    [[nodiscard]] static GroupingMode storedGroupingMode();
    /// A stored number above 0 clamped to 56…120; missing, zero, negative or not a
    /// number gives 80.
    [[nodiscard]] static double storedIconSize();
    /// `size` clamped to 56…120.
    [[nodiscard]] static double clampedIconSize(double size) noexcept;

    /// Stores `size` clamped to 56…120.
    static void setIconSize(double size);
    static void setGroupingMode(GroupingMode mode);
};

template <>
struct RawValueTable<LauncherSettings::GroupingMode> {
    static constexpr std::array entries{
        RawValueEntry<LauncherSettings::GroupingMode>{LauncherSettings::GroupingMode::custom, "custom"},
        RawValueEntry<LauncherSettings::GroupingMode>{LauncherSettings::GroupingMode::category, "category"},
    };
};

} // namespace tessra
