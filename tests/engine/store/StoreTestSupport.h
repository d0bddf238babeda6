#pragma once
// Scratch directories, file bytes and forked children for the store tests.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/TemporaryDirectory.h"

namespace store_test {

/// A fresh directory under the system temp directory, removed with everything in it at the end.
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

/// A forked process that reports to its parent through a pipe.
struct Child {
    pid_t pid;
    int output;  ///< read end of the child's pipe; the caller closes it
};

/// Forks and runs `body` with the pipe's write end in the child, which then exits without running
/// the parent's destructors (so it never closes the parent's store behind its back).
Child Spawn(const std::function<void(int output)>& body);

/// Reads the child's pipe to its end, waits for the child and returns what it wrote.
std::string CollectOutput(const Child& child);

}  // namespace store_test
