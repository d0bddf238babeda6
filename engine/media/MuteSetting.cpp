/*
 * Read takes any nonzero integer as muted, while Write stores only 1 or 0.
 */
#include "engine/media/MuteSetting.h"

#include "engine/store/Prefs.h"

namespace engine {

bool MuteSetting::Read(const Prefs& prefs) { return prefs.GetInt(KEY, 0) != 0; }

void MuteSetting::Write(Prefs& prefs, bool muted) { prefs.SetInt(KEY, muted ? 1 : 0); }

}  // namespace engine
