#include "engine/content/ContentDocument.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/content/JsonNesting.h"
#include "engine/content/WellFormedJson.h"

namespace engine {

namespace {

struct TextPosition {
    int line = 1;
    int column = 1;
};

/// Line and column (in characters, not bytes) of the character at `offset`.
TextPosition PositionOf(std::string_view text, std::size_t offset) {
    TextPosition position;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++position.line;
            position.column = 1;
        } else if ((byte & 0xC0) != 0x80) {  // UTF-8 continuation bytes belong to the previous character
            ++position.column;
        }
    }
    return position;
}

/// The parser's own explanation, without its exception id and its position (we count our own).
std::string ParseErrorDetail(std::string_view what) {
    const std::size_t column = what.find(", column ");
    const std::size_t detail = what.find(": ", column == std::string_view::npos ? 0 : column);
    if (detail != std::string_view::npos) return std::string(what.substr(detail + 2));
    const std::size_t id = what.find("] ");
    return std::string(id == std::string_view::npos ? what : what.substr(id + 2));
}

std::string UnreadableFileMessage(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return "file not found";
    if (std::filesystem::is_directory(path, error)) return "is a directory, not a JSON file";
    return "cannot be read; check that the file is readable";
}

}  // namespace

std::optional<ContentDocument> ParseJson(std::string file, std::string_view text, ContentReport& report) {
    if (std::optional<nlohmann::json> root = ReadWellFormedJson(text, kMaxJsonNesting)) {
        return ContentDocument(std::move(file), std::move(*root));
    }
    // Malformed, nested too deeply, or unusual: the general parser says what is wrong and where.
    try {
        // Parsed first: if it throws, the file name is still there for the report.
        nlohmann::json root = nlohmann::json::parse(text);
        if (std::optional<std::string> tooDeep = FindNestingBeyond(root)) {
            report.Add({.file = std::move(file), .jsonPath = std::move(*tooDeep), .message = TooDeepMessage()});
            return std::nullopt;
        }
        return ContentDocument(std::move(file), std::move(root));
    } catch (const nlohmann::json::parse_error& error) {
        // `byte` counts from 1 and points at the character the parser stopped on.
        const TextPosition at = PositionOf(text, error.byte > 0 ? error.byte - 1 : 0);
        report.Add({.file = std::move(file),
                    .message = "malformed JSON: " + ParseErrorDetail(error.what()),
                    .line = at.line,
                    .column = at.column});
    } catch (const nlohmann::json::exception& error) {
        // A number too large for a double is reported without a position.
        report.Add({.file = std::move(file), .message = "malformed JSON: " + ParseErrorDetail(error.what())});
    }
    return std::nullopt;
}

std::optional<ContentDocument> LoadJsonFile(const std::filesystem::path& path, ContentReport& report) {
    std::error_code error;
    std::ifstream stream;
    // A directory opens as a stream on Linux and then reads as empty, so check first.
    if (std::filesystem::is_regular_file(path, error)) stream.open(path, std::ios::binary);
    if (!stream.is_open()) {
        report.Add({.file = path.string(), .message = UnreadableFileMessage(path)});
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << stream.rdbuf();
    return ParseJson(path.string(), std::move(contents).str(), report);
}

}  // namespace engine
