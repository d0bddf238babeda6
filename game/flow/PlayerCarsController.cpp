/*
 * Turns a car id into a built car: finds the template, instantiates it in the scene, then checks
 * the root for a PlayerCar.
 */
#include "game/flow/PlayerCarsController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/player/PlayerCar.h"

PlayerCar* PlayerCarsController::CreatePlayerCar(const std::string& carId) {
    // The match is exact, case included; a later template with the same id is never reached.
    const auto found = std::find_if(_carPrefabs.begin(), _carPrefabs.end(),
                                    [&carId](const PlayerCarTemplate& car) { return car.id == carId; });
    if (found == _carPrefabs.end()) {
        engine::Log::Error("PlayerCarsController: no car template has id \"" + carId +
                           "\"; add one to the player cars controller");
        return nullptr;
    }
    engine::GameObject& root = GetScene().Instantiate(*found->prefab);
    PlayerCar* playerCar = root.GetComponent<PlayerCar>();
    if (!playerCar) {
        engine::Log::Error("PlayerCarsController: car template \"" + found->prefab->Name() +
                           "\" has no PlayerCar on its root object");
        // The component can only be looked up once the object is built, so a failed lookup removes
        // that object; playerCar is null here and is returned as such.
        GetScene().Destroy(&root);
    }
    return playerCar;
}
