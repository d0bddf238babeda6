/*
 * Moves a damaged store and its companions aside under an unused name. QuarantineStore settles one
 * free name for the whole set, then renames the companions and finally the main file; the first
 * rename that fails throws and leaves the rest where they are.
 */
#include "engine/store/QuarantineStore.h"

#include <array>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/store/StoreError.h"

namespace engine {

namespace {
// SQLite's companions of a database file; they move with it so the quarantined copy can still be
// opened as it was, and so an old log is never replayed into the fresh store.
constexpr std::array<const char*, 2> kCompanionSuffixes{"-wal", "-shm"};

std::filesystem::path WithSuffix(std::filesystem::path path, const char* suffix) {
    path += suffix;
    return path;
}

// A candidate is taken if any of its three names exists, because a POSIX rename silently replaces
// an existing file. symlink_status does not follow links, so a dangling link counts too.
bool IsTaken(const std::filesystem::path& path) {
    if (std::filesystem::exists(std::filesystem::symlink_status(path))) return true;
    for (const char* suffix : kCompanionSuffixes) {
        if (std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(path, suffix)))) return true;
    }
    return false;
}

std::string Timestamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return text.data();
}

std::filesystem::path FreeQuarantineName(const std::filesystem::path& file,
                                         std::chrono::system_clock::time_point now) {
    const std::filesystem::path base = WithSuffix(file, (".corrupt-" + Timestamp(now)).c_str());
    std::filesystem::path candidate = base;
    for (int counter = 2; IsTaken(candidate); ++counter) {
        // The counter is appended to base, not to the last candidate, so a third store in the same
        // second ends in -3, not -2-3.
        candidate = WithSuffix(base, ("-" + std::to_string(counter)).c_str());
    }
    return candidate;
}

void MoveIfPresent(const std::filesystem::path& file, const std::filesystem::path& from,
                   const std::filesystem::path& to) {
    // An absent source is no failure: a store may have no log or index beside it.
    if (!std::filesystem::exists(std::filesystem::symlink_status(from))) return;
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) {
        throw StoreError(file, "the file is damaged but '" + from.string() + "' cannot be moved aside to '" +
                                   to.string() + "': " + error.message() +
                                   ". Move the damaged files out of the data directory by hand.");
    }
}
}  // namespace

std::filesystem::path QuarantineStore(const std::filesystem::path& file,
                                      std::chrono::system_clock::time_point now) {
    const std::filesystem::path aside = FreeQuarantineName(file, now);
    // The main file goes last: if a companion cannot be moved, the damaged file keeps its name, so
    // a later open does not start a fresh store beside the old log.
    for (const char* suffix : kCompanionSuffixes) {
        MoveIfPresent(file, WithSuffix(file, suffix), WithSuffix(aside, suffix));
    }
    MoveIfPresent(file, file, aside);
    return aside;
}

}  // namespace engine
