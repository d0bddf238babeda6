/*
 * Answers each reported contact with one fixed impulse, so lighter bodies are thrown up faster: a
 * mass of 2 gains 2.5 units per second.
 */
#include "game/presentation/CarDefender.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

void CarDefender::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.rigidbody) collision.rigidbody->AddForce(kBounceImpulse, engine::ForceMode::Impulse);
}
