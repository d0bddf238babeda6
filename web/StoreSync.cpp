#include "web/StoreSync.h"

#include <emscripten.h>

namespace web {
namespace {

// page/page.js copies the virtual file system's persistent part out; false while a copy runs.
EM_JS(int, PageSaveStorage, (), { return Module.storage.save() ? 1 : 0; });

}  // namespace

StoreSync::StoreSync(engine::Prefs& prefs) : _prefs(prefs) {
    _prefs.OnWritten.Subscribe<&StoreSync::OnWritten>(this);
}

StoreSync::~StoreSync() { _prefs.OnWritten.Unsubscribe<&StoreSync::OnWritten>(this); }

void StoreSync::OnWritten(const std::string&, const engine::PrefValue&) { _changed = true; }

void StoreSync::AfterFrame() {
    if (!_changed) return;
    if (PageSaveStorage() != 0) _changed = false;
}

}  // namespace web
