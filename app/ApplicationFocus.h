#pragma once
// Tells the game that the application went to the background or came back, as the window's focus
// events will; headless runs do it from script steps. Each change is an "app" record in the trace.

namespace app {

class TraceWriter;

class ApplicationFocus {
public:
    /// The trace must outlive this.
    explicit ApplicationFocus(TraceWriter& trace) : _trace(trace) {}

    /// Hands the change to the game's attribution (which connects again on coming back). Throws
    /// std::runtime_error saying why when the application is in that state already.
    void SetPaused(bool paused);
    [[nodiscard]] bool IsPaused() const { return _isPaused; }

private:
    TraceWriter& _trace;
    bool _isPaused = false;
};

}  // namespace app
