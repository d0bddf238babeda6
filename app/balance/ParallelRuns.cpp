/*
 * Plays each seed in a forked process and collects the finished levels through one pipe per
 * process. The child encodes each level as a line and writes it; the parent's Pool starts children
 * up to the job limit, polls their pipes, decodes whole lines into the list of that seed, and
 * reaps a child when its pipe closes. The first failure ends the children still running and is
 * thrown as a RunFailure.
 */
#include "app/balance/ParallelRuns.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "app/RunFailure.h"

namespace app::balance {
namespace {

// A finished level travels from a run's process as one line of text. Numbers are written
// in hexadecimal floating point, so the report reads exactly the values the run measured.
std::string Encode(const PlayedLevel& played) {
    const LevelResult& result = played.result;
    char numbers[256];
    std::snprintf(numbers, sizeof numbers, "%a %a %a %d %d %d %d %d %d %d ", static_cast<double>(result.moveTime),
                  static_cast<double>(result.averageSpeed), static_cast<double>(result.speedFactor), result.tierIndex,
                  result.reward, result.crashes, result.overtakes, played.upgradesOnArrival[0],
                  played.upgradesOnArrival[1], played.upgradesOnArrival[2]);
    // The level name goes last because it may contain spaces; the newline ends the record. Decode
    // must read the fields in this same order.
    return numbers + result.level + '\n';
}

bool Decode(const std::string& line, PlayedLevel& played) {
    std::istringstream text(line);
    // The floats are read as words and converted by strtof, which accepts the hexadecimal form;
    // stream extraction into a float can't be relied on for it.
    std::string moveTime, averageSpeed, speedFactor;
    LevelResult& result = played.result;
    text >> moveTime >> averageSpeed >> speedFactor >> result.tierIndex >> result.reward >> result.crashes >>
        result.overtakes >> played.upgradesOnArrival[0] >> played.upgradesOnArrival[1] >> played.upgradesOnArrival[2];
    // Takes exactly the one space after the last number, so getline then gets the name unchanged.
    if (!text || text.get() != ' ') return false;
    std::getline(text, result.level);
    result.moveTime = std::strtof(moveTime.c_str(), nullptr);
    result.averageSpeed = std::strtof(averageSpeed.c_str(), nullptr);
    result.speedFactor = std::strtof(speedFactor.c_str(), nullptr);
    return true;
}

void WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        // A pipe may accept only part of the text, so the loop continues from what was written. An
        // interrupted call is repeated; any other failure ends the child, as its levels can no
        // longer be delivered.
        const ssize_t wrote = write(fd, text.data() + written, text.size() - written);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) _exit(static_cast<int>(ExitCode::Failure));
        written += static_cast<std::size_t>(wrote);
    }
}

/// Never returns: plays the run and ends the process with its exit code.
[[noreturn]] void PlayInChild(std::uint64_t seed, const SeededRun& play, int out) {
    const ExitCode code = ReportingFailures(std::cerr, [&] {
        play(seed, [out](const PlayedLevel& played) { WriteAll(out, Encode(played)); });
        return ExitCode::Success;
    });
    std::cerr.flush();
    // _exit skips the exit handlers and static destructors inherited from the parent, which must
    // run only there. It doesn't flush streams either, hence the flush above.
    _exit(static_cast<int>(code));
}

// The parent's record of one running process: the read end of its pipe, the index of its seed, and
// the received text that doesn't yet make a whole line.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::size_t run = 0;
    std::string pending;
};

class Pool {
public:
    Pool(const std::vector<std::uint64_t>& seeds, const SeededRun& play, const std::function<void()>& onLevel)
        : _seeds(seeds), _play(play), _onLevel(onLevel), _levels(seeds.size()) {}

    // Refills the free slots, then waits for news, until no seed is left and no child is running.
    // The results are moved out at the end, so a Pool plays only once.
    std::vector<std::vector<PlayedLevel>> Play(std::size_t jobs) {
        std::size_t next = 0;
        while (next < _seeds.size() || !_children.empty()) {
            while (next < _seeds.size() && _children.size() < jobs) Start(next++);
            Wait();
        }
        return std::move(_levels);
    }

private:
    void Start(std::size_t run) {
        int ends[2];
        if (pipe(ends) != 0) Fail("cannot open a pipe for the run of seed " + std::to_string(_seeds[run]) + Why());
        // Text still buffered at the fork would be copied into the child and could be printed
        // twice.
        std::cout.flush();
        std::cerr.flush();
        const pid_t pid = fork();
        if (pid < 0) Fail("cannot start a process for the run of seed " + std::to_string(_seeds[run]) + Why());
        if (pid == 0) {
            close(ends[0]);
            PlayInChild(_seeds[run], _play, ends[1]);
        }
        // The parent must close its copy of the write end, or it would never see the end of the
        // pipe. Doing so before the next fork also keeps later children from inheriting it.
        close(ends[1]);
        _children.push_back(Child{pid, ends[0], run, {}});
    }

    /// Until one process has written or ended; takes in what it wrote and reaps it if it ended.
    void Wait() {
        std::vector<pollfd> fds;
        for (const Child& child : _children) fds.push_back(pollfd{child.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) Fail("waiting for the runs failed" + Why());
        // Goes backwards because Finish erases a child: the entries below i keep their places and
        // still match fds. After an interrupted poll all revents are 0, so nothing is read.
        for (std::size_t i = fds.size(); i-- > 0;) {
            if (fds[i].revents == 0) continue;
            if (!Read(_children[i])) Finish(i);
        }
    }

    /// False once the process closed its end.
    bool Read(Child& child) {
        char buffer[4096];
        const ssize_t got = read(child.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) return true;
        if (got <= 0) return false;
        child.pending.append(buffer, static_cast<std::size_t>(got));
        // One read may bring several lines or part of one. Whole lines are taken off the front,
        // and the rest waits in pending for the next read.
        for (std::size_t end = child.pending.find('\n'); end != std::string::npos; end = child.pending.find('\n')) {
            PlayedLevel played;
            if (!Decode(child.pending.substr(0, end), played)) {
                Fail("the run of seed " + std::to_string(_seeds[child.run]) + " sent a line that is not a level");
            }
            child.pending.erase(0, end + 1);
            _levels[child.run].push_back(played);
            if (_onLevel) _onLevel();
        }
        return true;
    }

    void Finish(std::size_t index) {
        const Child child = _children[index];
        // Removed before its status is checked, so that Fail won't signal, close or wait for this
        // child a second time.
        _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
        close(child.fd);
        int status = 0;
        while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        // A child ended by a signal has no exit code of its own and is reported as a general
        // failure.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : static_cast<int>(ExitCode::Failure);
        Fail("the run of seed " + std::to_string(_seeds[child.run]) + " failed (exit code " + std::to_string(code) +
                 "; see its message above)",
             code == 0 ? ExitCode::Failure : static_cast<ExitCode>(code));
    }

    // Reads errno, so it has to be called before anything else can change it.
    static std::string Why() { return std::string(": ") + std::strerror(errno); }

    /// Ends the runs still going and throws.
    [[noreturn]] void Fail(const std::string& message, ExitCode code = ExitCode::Failure) {
        for (const Child& child : _children) {
            kill(child.pid, SIGTERM);
            close(child.fd);
            waitpid(child.pid, nullptr, 0);
        }
        _children.clear();
        throw RunFailure{code, message};
    }

    const std::vector<std::uint64_t>& _seeds;
    const SeededRun& _play;
    const std::function<void()>& _onLevel;
    std::vector<std::vector<PlayedLevel>> _levels;
    std::vector<Child> _children;
};

}  // namespace

std::vector<std::vector<PlayedLevel>> PlayInProcesses(const std::vector<std::uint64_t>& seeds, int jobs,
                                                      const SeededRun& play, const std::function<void()>& onLevel) {
    // At least one job is needed: with none, no child would start and poll would wait forever on
    // an empty list.
    return Pool(seeds, play, onLevel).Play(static_cast<std::size_t>(std::max(jobs, 1)));
}

}  // namespace app::balance
