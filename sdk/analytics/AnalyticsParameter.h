#pragma once
// A named value carried by an analytics event. Callers render enumerations by name, as text.

#include <span>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace sdk {

using AnalyticsValue = std::variant<int, float, std::string, bool>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

/// The parameters as a JSON object in their given order; a float is written in its shortest
/// exact form (0.1f as 0.1) and a non-finite one as null. A repeated name keeps its last value.
[[nodiscard]] nlohmann::ordered_json ParametersToJson(std::span<const AnalyticsParameter> parameters);

}  // namespace sdk
