#pragma once
// Anything that can be drawn at random in proportion to its weight.

class IWeightRandomInfo {
public:
    virtual ~IWeightRandomInfo() = default;

    /// Relative chance of being drawn; 0 is never drawn unless it is the fallback first item.
    [[nodiscard]] virtual float Weight() const = 0;

protected:
    IWeightRandomInfo() = default;
    IWeightRandomInfo(const IWeightRandomInfo&) = default;
    IWeightRandomInfo& operator=(const IWeightRandomInfo&) = default;
};
