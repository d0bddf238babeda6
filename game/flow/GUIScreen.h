#pragma once
// Base of every screen, on the screen's root object. The screen manager switches the object on
// and then hands the screen its data.

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "game/flow/ScreenTypes.h"

class IData;

class GUIScreen : public engine::Component {
    template <class, class> friend struct engine::Authoring;

public:
    [[nodiscard]] ScreenTypes ScreenType() const { return _screenType; }

    /// Called right after the screen's object was switched on. `data` may be null and is not
    /// kept beyond the call: a screen copies what it needs.
    virtual void Show(const IData* /*data*/) {}

private:
    ScreenTypes _screenType = ScreenTypes::None;
};
