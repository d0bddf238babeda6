#pragma once
// Base of the traffic generators: lays a level's traffic out and sends traffic during the drive
// until stopped.

#include "engine/scene/Component.h"

class Level;

class TrafficGenerator : public engine::Component {
public:
    /// Lays out `level`'s traffic; the generator stays idle until the level starts.
    virtual void GenerateTraffic(Level& level) = 0;
    /// No more traffic is sent until the next level starts.
    virtual void Stop() { _isGenerationAvailable = false; }

protected:
    /// Traffic may be sent during the drive.
    bool _isGenerationAvailable = false;
};
