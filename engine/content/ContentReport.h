#pragma once
// Collects every problem found while reading content, so that one pass over the files can show
// the designer all of them at once instead of stopping at the first.

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

struct ContentProblem {
    std::string file;
    std::string jsonPath{};  ///< JSON Pointer such as "/gears/2/curve"; empty for the file as a whole
    std::string message;
    int line = 0;          ///< 1-based position in the text for malformed JSON; 0 when there is none
    int column = 0;        ///< 1-based, in characters
    friend bool operator==(const ContentProblem&, const ContentProblem&) = default;
};

class ContentReport {
public:
    /// Records a problem; an exact repeat of one already recorded is dropped.
    void Add(ContentProblem problem);

    [[nodiscard]] bool HasErrors() const { return !_problems.empty(); }
    /// The problems in the order they were found.
    [[nodiscard]] const std::vector<ContentProblem>& Problems() const { return _problems; }
    /// How many problems Format prints before it only counts the rest.
    static constexpr std::size_t kPrintedProblems = 100;

    /// One line per problem, each ending in '\n':
    /// "file: /json/path: message", "file: message" or "file:LINE:COLUMN: message". After
    /// `printed` problems one last line counts the rest.
    [[nodiscard]] std::string Format(std::size_t printed = kPrintedProblems) const;

private:
    std::vector<ContentProblem> _problems;
    /// Each recorded problem's fields in one string, so a repeat is found at once.
    std::unordered_set<std::string> _recorded;
};

}  // namespace engine
