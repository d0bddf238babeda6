/*
 * Opens the file at the first record rather than at construction and keeps the stream open between
 * records. A failed write closes the stream, which sends the next Append back through the opening
 * branch.
 */
#include "sdk/analytics/JsonLinesFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"

namespace sdk {

JsonLinesFile::JsonLinesFile(std::filesystem::path path, std::string what)
    : _path(std::move(path)), _what(std::move(what)) {}

void JsonLinesFile::Append(const nlohmann::ordered_json& record) {
    const std::string line = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (!_stream.is_open()) {
        // Cleared first, so that the reason reported cannot be left over from an earlier,
        // unrelated call.
        errno = 0;
        _stream.clear();
        _stream.open(_path, std::ios::out | std::ios::app | std::ios::binary);
        if (!_stream.is_open()) {
            ReportFailure(errno != 0 ? std::strerror(errno) : "cannot open the file");
            return;
        }
    }
    errno = 0;
    _stream << line << '\n';
    _stream.flush();
    if (!_stream) {
        ReportFailure(errno != 0 ? std::strerror(errno) : "the write did not complete");
        // Without this the stream would stay open in its failed state, and later records would
        // never reach clear and open.
        _stream.close();
    }
}

void JsonLinesFile::ReportFailure(const std::string& reason) {
    if (_failureReported) return;
    _failureReported = true;
    engine::Log::Error("Could not record " + _what + " in " + _path.string() + ": " + reason +
                       ". Check that the data directory exists and is writable; the game goes on without "
                       "these records and this is reported only once.");
}

}  // namespace sdk
