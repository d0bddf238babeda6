/*
 * Provides file and process helpers for the store tests. Spawn runs a body in a forked child, and
 * CollectOutput gathers what it wrote.
 */
#include "StoreTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace store_test {

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty string, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

Child Spawn(const std::function<void(int output)>& body) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (pid == 0) {
        ::close(ends[0]);
        try {
            // An exception must not escape into the parent's copied test code, so it ends the
            // child with status 2.
            body(ends[1]);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    return Child{pid, ends[0]};
}

std::string CollectOutput(const Child& child) {
    std::string output;
    char buffer[256];
    // Reading to the end comes before waiting, since a child blocked on a full pipe would never
    // exit.
    for (ssize_t got; (got = ::read(child.output, buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(child.output);
    ::waitpid(child.pid, nullptr, 0);
    return output;
}

}  // namespace store_test
