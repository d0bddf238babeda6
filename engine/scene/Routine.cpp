/*
 * Drives coroutines from a list of entries, kept in start order, until they finish or are stopped.
 * Start takes over a frame and runs its first stretch at once; Step then resumes the entries whose
 * wait is over. Ending and stopping only set a flag on the entry, and Compact later destroys the
 * flagged frames.
 */
#include "engine/scene/Routine.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

namespace {
/// Routines alive at once that the scheduler holds without growing its lists.
constexpr std::size_t kRoutinesRoom = 64;
}  // namespace

RoutineScheduler::RoutineScheduler(const Time& time) : _time(time) {
    _entries.reserve(kRoutinesRoom);
    _doomed.reserve(kRoutinesRoom);
}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& entry : _entries) entry.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    const Routine::Handle handle = routine.Release();
    if (!handle) return {};
    const std::uint64_t id = _nextId++;
    _entries.push_back(Entry{id, &owner, handle, 0, 0.0, false, false});
    Resume(_entries.size() - 1);
    return RoutineHandle{id};
}

void RoutineScheduler::Resume(std::size_t index) {
    _entries[index].running = true;
    Routine::Handle handle = _entries[index].handle;
    handle.resume();
    // The routine may have started others: the vector may have moved.
    Entry& entry = _entries[index];
    entry.running = false;
    if (handle.done()) {
        // Set before the rethrow, so that a routine that failed is not resumed again and the next
        // Compact frees its frame.
        entry.stopped = true;
        if (std::exception_ptr failure = handle.promise().failure) {
            handle.promise().failure = nullptr;
            std::rethrow_exception(failure);
        }
        return;
    }
    const RoutineWait wait = handle.promise().wait;
    entry.awaitedInFrame = _time.FrameCount();
    // A wait of 0.5 begun at scaled time 2.0 is due at 2.5. A next-frame wait is due at once, so
    // only the frame check in Step holds it back, even at time scale 0.
    entry.resumeAtScaledTime =
        wait.kind == RoutineWait::Kind::Seconds ? _time.ScaledTime() + wait.seconds : _time.ScaledTime();
}

void RoutineScheduler::Step() {
    // Fixed before the loop: a routine started by another lies past this count and has already had
    // its first stretch inside Start.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = _entries[i];
        if (entry.stopped || entry.awaitedInFrame >= _time.FrameCount()) continue;
        // Scaled time is a sum of float steps: allow for the rounding of those sums.
        if (_time.ScaledTime() + 1e-6 < entry.resumeAtScaledTime) continue;
        Resume(i);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        // A stopped routine that is still executing keeps its entry, because its frame is in use;
        // a later pass frees it.
        if (_entries[i].stopped && !_entries[i].running) {
            _doomed.push_back(_entries[i].handle);
            continue;
        }
        if (kept != i) _entries[kept] = _entries[i];
        ++kept;
    }
    _entries.resize(kept);
    // Destroying a frame runs destructors that might stop other routines: do it last.
    for (Routine::Handle handle : _doomed) handle.destroy();
    _doomed.clear();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (Entry& entry : _entries) {
        // Ids begin at 1, so an empty handle matches nothing.
        if (entry.id == handle.id) entry.stopped = true;
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (Entry& entry : _entries) {
        if (entry.owner == &owner) entry.stopped = true;
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& entry) { return entry.id == handle.id && !entry.stopped; });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& entry) { return !entry.stopped; }));
}

}  // namespace engine
