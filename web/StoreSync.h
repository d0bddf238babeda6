#pragma once
// Keeps the browser's persistent storage (IndexedDB, behind emscripten's IDBFS mounted at the data
// directory) up to date with the store: every write the store commits is copied out after the
// frame that made it, so closing the tab or reloading loses nothing the game had saved. One copy
// runs at a time; writes made meanwhile go out with the next.

#include <string>

#include "engine/store/Prefs.h"

namespace web {

class StoreSync {
public:
    /// Listens to `prefs`, which must outlive this.
    explicit StoreSync(engine::Prefs& prefs);
    ~StoreSync();
    StoreSync(const StoreSync&) = delete;
    StoreSync& operator=(const StoreSync&) = delete;

    /// Starts copying out when the store changed since the last copy and none is under way.
    void AfterFrame();

private:
    void OnWritten(const std::string& key, const engine::PrefValue& value);

    engine::Prefs& _prefs;
    bool _changed = false;
};

}  // namespace web
