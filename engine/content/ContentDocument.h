#pragma once
// A parsed JSON content file and the cursor over its root.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/ContentNode.h"
#include "engine/content/ContentReport.h"

namespace engine {

class ContentDocument {
public:
    ContentDocument(std::string file, nlohmann::json root) : _file(std::move(file)), _root(std::move(root)) {}

    /// The name problems are reported under: the path as it was given.
    [[nodiscard]] const std::string& File() const { return _file; }
    /// The cursor over the whole document. It borrows from the document, which must stay where it
    /// is (not moved, not destroyed) while the cursor or any cursor taken from it is in use.
    [[nodiscard]] ContentNode Root(ContentReport& report) const& { return ContentNode(_file, _root, report); }
    ContentNode Root(ContentReport& report) const&& = delete;
    /// The parsed value itself, for data that is handed on whole rather than read field by field.
    [[nodiscard]] const nlohmann::json& Json() const { return _root; }

private:
    std::string _file;
    nlohmann::json _root;
};

/// Reads and parses a JSON file; a missing, unreadable or malformed file, or one nested too deeply
/// (see JsonNesting.h), is a problem in `report` (malformed JSON with its line and column) and
/// gives nothing.
[[nodiscard]] std::optional<ContentDocument> LoadJsonFile(const std::filesystem::path& path, ContentReport& report);

/// Parses JSON text that came from `file` (any name that tells the reader where it came from).
[[nodiscard]] std::optional<ContentDocument> ParseJson(std::string file, std::string_view text, ContentReport& report);

}  // namespace engine
