// Fuzzes the content reader the way start-up uses it: one file of the shipped content is
// replaced by the input and the whole content is loaded and checked. The input is the file's
// path under content/ on the first line (e.g. "levels/level_0.json"), then the file's text;
// script/fuzz seeds the corpus with every shipped file in that form.
// Loading must never throw or crash, whatever the file holds: every fault is a problem in the report.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "app/RunFailure.h"
#include "fuzz/FuzzInput.h"

namespace {

// Every JSON file of the content copy, by its path under the content folder, with its shipped text.
std::map<std::string, std::string, std::less<>> ShippedFiles(const std::filesystem::path& content) {
    std::map<std::string, std::string, std::less<>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files.emplace(entry.path().lexically_relative(content).generic_string(),
                      std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return files;
}

constexpr int kFrames = 30;
constexpr float kFrameSeconds = 1.0f / 60.0f;

void StartAndRun(const std::filesystem::path& content) {
    app::SessionOptions options;
    options.contentDir = content;
    options.dataDir = fuzz::DataFolder();
    options.now = app::ParseLocalTime("2026-01-01T12:00:00");
    std::ostringstream errors;
    try {
        app::GameSession session(options, errors);
        for (int frame = 1; frame <= kFrames; ++frame) session.RunFrame(frame * kFrameSeconds, kFrameSeconds, nullptr);
    } catch (const app::RunFailure&) {
    }
    std::filesystem::remove_all(fuzz::DataFolder());
}

void Write(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& content = fuzz::ContentCopy();
    static const auto shipped = ShippedFiles(content);

    const std::string_view input = fuzz::AsText(data, size);
    const std::size_t lineEnd = input.find('\n');
    if (lineEnd == std::string_view::npos) return -1;
    const auto file = shipped.find(input.substr(0, lineEnd));
    if (file == shipped.end()) return -1;  // not a content file: keep it out of the corpus

    Write(content / file->first, input.substr(lineEnd + 1));
    StartAndRun(content);
    Write(content / file->first, file->second);
    return 0;
}
