/*
 * Reads this process's resident set size from Linux's proc file system.
 */
#include "app/soak/ResidentMemory.h"

#include <fstream>
#include <limits>
#include <string>

namespace app::soak {

std::optional<double> ResidentMegabytes() {
    // Linux: "VmRSS:   21540 kB" in the process's status.
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0.0;
            // The kernel's kB are 1024 bytes, so 21540 gives about 22.06.
            if (status >> kilobytes) return kilobytes * 1024.0 / 1e6;
            return std::nullopt;
        }
        // Skips the rest of the line, so keys are read only at line starts.
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return std::nullopt;
}

}  // namespace app::soak
