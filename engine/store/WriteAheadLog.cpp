#include "engine/store/WriteAheadLog.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// The log's layout, as SQLite writes it: a 32-byte header, then frames of a 24-byte header and
// one page each. Integers are big-endian; the checksums run over 32-bit words whose byte order
// the magic number's lowest bit gives (1: big-endian).
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr std::uint32_t kMagic = 0x377f0682;
constexpr std::uint32_t kFormatVersion = 3007000;

std::uint32_t ReadBigEndian(std::span<const unsigned char> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           std::uint32_t{bytes[at + 3]};
}

struct Checksum {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    friend bool operator==(const Checksum&, const Checksum&) = default;
};

/// SQLite's running checksum over `bytes` (a multiple of 8 long), continued from `from`.
Checksum Continue(Checksum from, std::span<const unsigned char> bytes, bool bigEndianWords) {
    auto word = [&](std::size_t at) {
        const std::uint32_t bigEndian = ReadBigEndian(bytes, at);
        return bigEndianWords ? bigEndian : __builtin_bswap32(bigEndian);
    };
    for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
        from.first += word(at) + from.second;
        from.second += word(at + 4) + from.first;
    }
    return from;
}

bool IsPageSize(std::uint32_t size) { return size == 1 || (size >= 512 && size <= 32768 && (size & (size - 1)) == 0); }

std::optional<std::string> CheckFrames(std::span<const unsigned char> log, Checksum checksum, bool bigEndianWords) {
    const std::uint32_t pageSizeField = ReadBigEndian(log, 8);
    const std::size_t pageSize = pageSizeField == 1 ? 65536 : pageSizeField;
    const std::size_t frameSize = kFrameHeaderSize + pageSize;
    const std::uint32_t salts[2] = {ReadBigEndian(log, 16), ReadBigEndian(log, 20)};
    auto ofThisLog = [&](std::span<const unsigned char> frame) {
        return ReadBigEndian(frame, 8) == salts[0] && ReadBigEndian(frame, 12) == salts[1];
    };

    const std::size_t frames = (log.size() - kHeaderSize) / frameSize;
    for (std::size_t index = 0; index < frames; ++index) {
        const std::span<const unsigned char> frame = log.subspan(kHeaderSize + index * frameSize, frameSize);
        // Frames of an earlier generation of the log follow the current ones: they are done with.
        if (!ofThisLog(frame)) return std::nullopt;
        checksum = Continue(checksum, frame.first(8), bigEndianWords);
        checksum = Continue(checksum, frame.subspan(kFrameHeaderSize), bigEndianWords);
        const Checksum stored{ReadBigEndian(frame, 16), ReadBigEndian(frame, 20)};
        if (stored == checksum) continue;
        // A frame torn by a kill is the last one written; a bad frame with later ones of the same
        // log cuts off what was committed after it.
        for (std::size_t later = index + 1; later < frames; ++later) {
            if (ofThisLog(log.subspan(kHeaderSize + later * frameSize, frameSize))) {
                return "frame " + std::to_string(index + 1) + " of the write-ahead log is damaged, which would drop it "
                       "and the " + std::to_string(frames - index - 1) + " frames written after it";
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindWriteAheadLogDamage(const std::filesystem::path& storeFile) {
    std::filesystem::path logFile = storeFile;
    logFile += "-wal";
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(logFile, error))) return std::nullopt;
    if (!std::filesystem::is_regular_file(logFile, error)) return "the write-ahead log is not a regular file";
    const std::uintmax_t size = std::filesystem::file_size(logFile, error);
    if (error || size == 0) return std::nullopt;

    std::ifstream in(logFile, std::ios::binary);
    const std::vector<unsigned char> log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (log.size() < kHeaderSize) return "the write-ahead log is shorter than its header";

    const std::uint32_t magic = ReadBigEndian(log, 0);
    const bool bigEndianWords = (magic & 1) != 0;
    const Checksum headerChecksum = Continue({}, std::span(log).first(24), bigEndianWords);
    if ((magic & ~1u) != kMagic || ReadBigEndian(log, 4) != kFormatVersion || !IsPageSize(ReadBigEndian(log, 8)) ||
        headerChecksum != Checksum{ReadBigEndian(log, 24), ReadBigEndian(log, 28)}) {
        return "the write-ahead log's header is damaged, which would drop every value written since the last "
               "checkpoint";
    }
    return CheckFrames(log, headerChecksum, bigEndianWords);
}

}  // namespace engine
