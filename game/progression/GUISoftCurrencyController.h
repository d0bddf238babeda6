#pragma once
// Shows the soft currency balance, kept current by GameEvents.OnSoftCurrencyChanged.

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class GUISoftCurrencyController : public engine::Component {
    template <class, class> friend struct engine::Authoring;

protected:
    /// Shows the stored balance, then follows its changes.
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Shows `value` as it is announced; the store is not read again.
    void GameEvents_OnSoftCurrencyChanged(int value);

    engine::Ref<engine::Text> _moneyLabel;
};
