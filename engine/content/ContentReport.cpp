/*
 * Keeps each distinct problem once and renders the list as text. Add lets the set of identity
 * strings decide whether a problem is new, and the list, which Format prints, grows only when that
 * set does.
 */
#include "engine/content/ContentReport.h"

#include <algorithm>

namespace engine {

namespace {

std::string FormatProblem(const ContentProblem& problem) {
    std::string line = problem.file;
    // A line number takes precedence, so a problem that has both a position and a JSON Pointer
    // prints without the pointer.
    if (problem.line > 0) {
        line += ':' + std::to_string(problem.line) + ':' + std::to_string(problem.column);
    } else if (!problem.jsonPath.empty()) {
        line += ": " + problem.jsonPath;
    }
    return line + ": " + problem.message + '\n';
}

}  // namespace

void ContentReport::Add(ContentProblem problem) {
    // A cursor over a mistyped object reports the same problem for every field read from it.
    std::string identity = problem.file;
    // The zero bytes keep neighbouring fields apart: "a" with "bc" and "ab" with "c" give
    // different identities.
    for (const std::string* part : {&problem.jsonPath, &problem.message}) identity.append(1, '\0').append(*part);
    identity.append(1, '\0').append(std::to_string(problem.line)).append(1, ':').append(std::to_string(problem.column));
    if (!_recorded.insert(std::move(identity)).second) return;
    _problems.push_back(std::move(problem));
}

std::string ContentReport::Format(std::size_t printed) const {
    std::string text;
    const std::size_t shown = std::min(printed, _problems.size());
    for (std::size_t i = 0; i < shown; ++i) text += FormatProblem(_problems[i]);
    if (shown < _problems.size()) {
        text += "... and " + std::to_string(_problems.size() - shown) + " more problem(s) not shown\n";
    }
    return text;
}

}  // namespace engine
