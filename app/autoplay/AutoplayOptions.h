#pragma once
// How the autoplay player plays; filled from the command line (--autoplay and its options).

namespace app {

struct AutoplayOptions {
    /// 0 to 1: at 1 the bot plays as well as it can; below, it hesitates and misjudges.
    float skill = 1.0f;
    /// Claim rewards through the rewarded video (three times the reward when it plays to the end).
    bool watchRewardedVideos = false;
};

}  // namespace app
