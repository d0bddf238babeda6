// Fuzzes the quick JSON reader against the general parser: whatever the quick reader accepts,
// the general parser must read to the very same value (same kinds of number, same text when
// written out). What it declines is the general parser's alone, so nothing is asked of that.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/content/WellFormedJson.h"
#include "fuzz/FuzzInput.h"

namespace {

constexpr std::size_t kMaxNesting = 64;

[[noreturn]] void Disagree(const char* what, const std::string& quick, const std::string& general) {
    std::fprintf(stderr, "quick JSON reader %s\n  quick:   %s\n  general: %s\n", what, quick.c_str(),
                 general.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzz::AsText(data, size);
    const auto quick = engine::ReadWellFormedJson(text, kMaxNesting);
    if (!quick) return 0;
    const auto general = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (general.is_discarded()) Disagree("accepted text the general parser refuses", quick->dump(), "(refused)");
    if (quick->dump() != general.dump()) Disagree("read another value", quick->dump(), general.dump());
    return 0;
}
