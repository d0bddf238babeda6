#pragma once
// Something whose opacity an animation clip can drive. UI graphics implement it, so the animator
// needs to know nothing about the UI.

namespace engine {

class IAlphaTarget {
public:
    IAlphaTarget(const IAlphaTarget&) = delete;
    IAlphaTarget& operator=(const IAlphaTarget&) = delete;
    virtual ~IAlphaTarget() = default;

    /// Opacity from 0 (invisible) to 1 (opaque).
    virtual void SetAlpha(float alpha) = 0;

protected:
    IAlphaTarget() = default;
};

}  // namespace engine
