#pragma once

#include "Tessra/Model/TessraAppModel.h"

#include <QByteArray>

#include <optional>
#include <string>

namespace tessra {

/// The icon bytes the model holds for a plug-in, if any. O(log n).
[[nodiscard]] inline std::optional<QByteArray> modelIconData(const TessraAppModel& model, const std::string& pluginID)
{
    const auto found = model.icons().find(pluginID);
    if (found == model.icons().end())
        return std::nullopt;
    return QByteArray::fromStdString(found->second);
}

} // namespace tessra
