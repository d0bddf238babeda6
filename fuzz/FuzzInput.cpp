/*
 * Gives the whole process one scratch folder, built on the first request for either path and
 * deleted at normal exit. Both accessors go through the same static object, so the content and
 * data paths share a parent.
 */
#include "fuzz/FuzzInput.h"

#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz {
namespace {

class ScratchFolder {
public:
    ScratchFolder()
        : _path(std::filesystem::temp_directory_path() / ("passing-lane-fuzz-" + std::to_string(::getpid()))) {
        // A folder left under a reused process id must go first, because the copy below throws on
        // files that already exist.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
        std::filesystem::copy(PL_SHIPPED_CONTENT_DIR, _path / "content", std::filesystem::copy_options::recursive);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would terminate the process.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }

    [[nodiscard]] std::filesystem::path Content() const { return _path / "content"; }
    [[nodiscard]] std::filesystem::path Data() const { return _path / "data"; }

private:
    std::filesystem::path _path;
};

const ScratchFolder& Folder() {
    static const ScratchFolder folder;
    return folder;
}

}  // namespace

const std::filesystem::path& ContentCopy() {
    // Content() returns a temporary, so the static keeps the returned reference valid.
    static const std::filesystem::path content = Folder().Content();
    return content;
}

const std::filesystem::path& DataFolder() {
    static const std::filesystem::path data = Folder().Data();
    return data;
}

}  // namespace fuzz
