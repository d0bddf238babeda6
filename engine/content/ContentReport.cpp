#include "engine/content/ContentReport.h"

#include <algorithm>

namespace engine {

namespace {

std::string FormatProblem(const ContentProblem& problem) {
    std::string line = problem.file;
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
    if (std::find(_problems.begin(), _problems.end(), problem) != _problems.end()) return;
    _problems.push_back(std::move(problem));
}

std::string ContentReport::Format() const {
    std::string text;
    for (const ContentProblem& problem : _problems) text += FormatProblem(problem);
    return text;
}

}  // namespace engine
