#pragma once

#include <optional>
#include <string>
#include <vector>

/// The freedesktop menu categories of a desktop entry in the application categories the
/// launcher groups by ("public.app-category.…").
namespace tessra::DesktopCategories {

/// The category of the first of `categories`, in their order, that has one: Development
/// → developer-tools; Education, Science → education; Game → games; Graphics →
/// graphics-design; Office → productivity; AudioVideo, Audio → music; Video → video;
/// Network → social-networking when Chat or InstantMessaging is listed too, else
/// productivity; Finance → finance; Photography → photography; Utility, System, Settings
/// → utilities. None when no category has one.
[[nodiscard]] std::optional<std::string> applicationCategoryType(const std::vector<std::string>& categories);

} // namespace tessra::DesktopCategories
