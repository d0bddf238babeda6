// Fuzzes the drive-script reader: any text either parses into steps or gives a ScriptError
// that names its line; nothing else may escape, and nothing may crash.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/Script.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in{std::string(fuzz::AsText(data, size))};
    try {
        static_cast<void>(app::ParseScript(in, "fuzz.jsonl"));
    } catch (const app::ScriptError&) {
    }
    return 0;
}
