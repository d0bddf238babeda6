#include "fuzz/FuzzInput.h"

#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz {
namespace {

std::filesystem::path TemporaryRoot() {
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    if (std::filesystem::is_directory(shm, error)) return shm;
    return std::filesystem::temp_directory_path();
}

class ContentFolder {
public:
    ContentFolder()
        : _path(TemporaryRoot() / ("passing-lane-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
        std::filesystem::copy(PL_SHIPPED_CONTENT_DIR, _path / "content", std::filesystem::copy_options::recursive);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;
    ~ContentFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }

    [[nodiscard]] std::filesystem::path Content() const { return _path / "content"; }

private:
    std::filesystem::path _path;
};

}  // namespace

const std::filesystem::path& ContentCopy() {
    static const ContentFolder folder;
    static const std::filesystem::path content = folder.Content();
    return content;
}

}  // namespace fuzz
