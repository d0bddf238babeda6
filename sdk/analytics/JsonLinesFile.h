#pragma once
// A JSON Lines file that records are appended to, one object a line, each flushed as it is
// written so that a crash loses nothing already recorded. Writing never throws: a failure is
// logged once (the first time) and the next record tries the file again.

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace sdk {

class JsonLinesFile {
public:
    /// `what` names the records in the failure message, e.g. "analytics events".
    JsonLinesFile(std::filesystem::path path, std::string what);

    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
    /// Appends the record as one line and flushes it. Text that is not valid UTF-8 is written
    /// with replacement characters rather than failing.
    void Append(const nlohmann::ordered_json& record);

private:
    void ReportFailure(const std::string& reason);

    std::filesystem::path _path;
    std::string _what;
    std::ofstream _stream;
    bool _failureReported = false;
};

}  // namespace sdk
