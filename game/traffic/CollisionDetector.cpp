/*
 * Turns the engine's trigger callback into an event that carries the collider's address.
 */
#include "game/traffic/CollisionDetector.h"

void CollisionDetector::OnTriggerEnter(engine::Collider& other) { OnTriggerEnterDetected.Raise(&other); }
