#pragma once
// Marker of data handed to a screen when it is shown (the result screen's ResultInfo).

class IData {
public:
    virtual ~IData() = default;

protected:
    IData() = default;
    IData(const IData&) = default;
    IData& operator=(const IData&) = default;
};
