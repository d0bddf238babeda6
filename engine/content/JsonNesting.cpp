/*
 * Searches a parsed JSON value depth first for the first container that lies too deep, with a
 * vector of open containers in place of the call stack. The same vector then yields the JSON
 * Pointer of the find.
 */
#include "engine/content/JsonNesting.h"

#include <iterator>
#include <vector>

namespace engine {

namespace {

struct OpenContainer {
    const nlohmann::json* container;
    nlohmann::json::const_iterator next;
};

/// The pointer to the element each open container last handed out, from the root down.
std::string PointerTo(const std::vector<OpenContainer>& open) {
    nlohmann::json::json_pointer pointer;
    for (const OpenContainer& level : open) {
        // The iterator has already moved past the element handed out, so the step back needs at
        // least one earlier advance.
        const auto taken = std::prev(level.next);
        if (level.container->is_object()) {
            pointer /= taken.key();
        } else {
            pointer /= static_cast<std::size_t>(std::distance(level.container->cbegin(), taken));
        }
    }
    return pointer.to_string();
}

}  // namespace

std::optional<std::string> FindNestingBeyond(const nlohmann::json& value, std::size_t maxNesting) {
    if (!value.is_structured()) return std::nullopt;
    if (maxNesting == 0) return std::string{};
    std::vector<OpenContainer> open;
    open.push_back({&value, value.cbegin()});
    while (!open.empty()) {
        OpenContainer& innermost = open.back();
        if (innermost.next == innermost.container->cend()) {
            open.pop_back();
            continue;
        }
        const nlohmann::json& element = *innermost.next;
        // Advancing comes before the push below, which may reallocate the vector and leave
        // `innermost` dangling.
        ++innermost.next;
        if (!element.is_structured()) continue;
        // The open containers are the element's ancestors. With a limit of 2, [[[]]] stops here
        // with two open and gives "/0/0".
        if (open.size() == maxNesting) return PointerTo(open);
        open.push_back({&element, element.cbegin()});
    }
    return std::nullopt;
}

std::string TooDeepMessage(std::size_t maxNesting) {
    return "nested more than " + std::to_string(maxNesting) + " arrays or objects deep; flatten it";
}

}  // namespace engine
