/*
 * Looks for an axis on which the two boxes are apart: the face normals of A, those of B, then the
 * cross products of their edges. On each axis the distance between centres is compared with the
 * sum of both projected half sizes. The first axis that separates them ends the test, and finding
 * none means they overlap.
 */
#include "engine/physics/BoxOverlap.h"

#include <cmath>

namespace engine {

namespace {
// An edge axis of two (nearly) parallel edges has no length: the face axes decide then.
constexpr btScalar ParallelCosine = 1.0f - 1e-6f;
}  // namespace

bool BoxesOverlap(const btVector3& halfA, const btTransform& poseA, const btVector3& halfB,
                  const btTransform& poseB) {
    // Everything in A's frame: b's axes as the columns of `turn`, b's centre at `offset`.
    const btMatrix3x3 turn = poseA.getBasis().transposeTimes(poseB.getBasis());
    // A vector times a rotation matrix applies the transpose, its inverse, which takes the offset
    // from world space into A's frame.
    const btVector3 offset = (poseB.getOrigin() - poseA.getOrigin()) * poseA.getBasis();
    btScalar reach[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) reach[i][j] = std::fabs(turn[i][j]);
    }

    for (int i = 0; i < 3; ++i) {
        const btScalar b = halfB[0] * reach[i][0] + halfB[1] * reach[i][1] + halfB[2] * reach[i][2];
        // Equality counts as apart: half extents of 1 and 1 with centres 2 apart only touch.
        if (std::fabs(offset[i]) >= halfA[i] + b) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar a = halfA[0] * reach[0][j] + halfA[1] * reach[1][j] + halfA[2] * reach[2][j];
        const btScalar distance = offset[0] * turn[0][j] + offset[1] * turn[1][j] + offset[2] * turn[2][j];
        if (std::fabs(distance) >= a + halfB[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            if (reach[i][j] > ParallelCosine) continue;
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // The axis is perpendicular to A's edge i and B's edge j, so those extents add nothing
            // and two terms remain per box.
            const btScalar a = halfA[i1] * reach[i2][j] + halfA[i2] * reach[i1][j];
            const btScalar b = halfB[j1] * reach[i][j2] + halfB[j2] * reach[i][j1];
            const btScalar distance = offset[i2] * turn[i1][j] - offset[i1] * turn[i2][j];
            if (std::fabs(distance) >= a + b) return false;
        }
    }
    return true;
}

}  // namespace engine
