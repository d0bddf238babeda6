#include "sdk/analytics/AnalyticsParameter.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/ShortestNumber.h"

namespace sdk {
namespace {

// The double nearest to the float's shortest decimal form, so that the JSON shows 0.1 for 0.1f
// instead of the float's binary expansion 0.10000000149011612.
nlohmann::ordered_json FloatToJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    char text[engine::kShortestNumberChars + 1];
    *engine::WriteShortestNumber(text, value) = '\0';
    return std::strtod(text, nullptr);
}

nlohmann::ordered_json ValueToJson(const AnalyticsValue& value) {
    if (const float* number = std::get_if<float>(&value)) return FloatToJson(*number);
    return std::visit([](const auto& plain) { return nlohmann::ordered_json(plain); }, value);
}

}  // namespace

nlohmann::ordered_json ParametersToJson(std::span<const AnalyticsParameter> parameters) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& parameter : parameters) object[parameter.name] = ValueToJson(parameter.value);
    return object;
}

}  // namespace sdk
