#pragma once

#include "TessraCore/Foundation/JSONValue.h"

#include <vector>

namespace tessra {

/// The multi-app records as JSON trees, compact, for command results. Numbers become
/// doubles. A record that cannot be written gives null instead of an error.
struct MultiAppJSON final {
    MultiAppJSON() = delete;

    template <class Record>
    [[nodiscard]] static JSONValue encode(const Record& record) noexcept
    {
        try {
            return JSONValue::encode(record, false);
        } catch (...) {
            return JSONValue(nullptr);
        }
    }

    /// One element per record; a record that cannot be written is null by itself.
    template <class Record>
    [[nodiscard]] static JSONValue encodeArray(const std::vector<Record>& records) noexcept
    {
        try {
            JSONValue::Array elements;
            elements.reserve(records.size());
            for (const auto& record : records)
                elements.push_back(encode(record));
            return JSONValue(std::move(elements));
        } catch (...) {
            return JSONValue(nullptr);
        }
    }
};

} // namespace tessra
