/*
 * Draws the particles of all systems as camera-facing quads in a single instanced call. Prepare
 * gathers the visible ones from every system into one list and uploads it once a frame; Draw then
 * shows that list for each camera. The quads have no vertex buffer: the vertex shader builds the
 * corners from the vertex number and stretches them along the particle's motion.
 */
#include "engine/backend/gles/ParticlePass.h"

#include <algorithm>
#include <cstddef>

#include "engine/backend/gles/SceneDrawList.h"
#include "engine/media/ParticleSystem.h"

namespace engine::backend {
namespace {

constexpr const char* kParticleVertexShader = R"(#version 300 es
layout(location = 0) in vec4 aPositionSize;
layout(location = 1) in vec4 aVelocityFade;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out float vDistance;
// Seconds of flight a streak shows: a particle at 20 units/s is drawn 0.6 units long.
const float kStreakSeconds = 0.03;
void main() {
    vec2 corner = vec2(gl_VertexID % 2 == 0 ? -1.0 : 1.0, gl_VertexID < 2 ? -1.0 : 1.0);
    vec3 position = aPositionSize.xyz;
    float size = aPositionSize.w;
    vec3 toCamera = normalize(uCameraPosition - position);
    vec3 along = aVelocityFade.xyz - dot(aVelocityFade.xyz, toCamera) * toCamera;
    float speed = length(along);
    vec3 axisA = speed > 1e-3 ? along / speed : uCameraRight;
    vec3 axisB = speed > 1e-3 ? normalize(cross(toCamera, axisA)) : uCameraUp;
    float halfLength = 0.5 * (size + speed * kStreakSeconds);
    vec3 world = position + axisA * corner.x * halfLength + axisB * corner.y * 0.5 * size;
    vCorner = corner;
    vColor = vec4(aColor.rgb, aColor.a * aVelocityFade.w);
    vDistance = distance(world, uCameraPosition);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Full strength within 0.2 of the centre and nothing from 1 outwards, so the quad's corners stay
// invisible and a streak looks like a soft ellipse.
constexpr const char* kParticleFragmentShader = R"(#version 300 es
precision highp float;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
in vec2 vCorner;
in vec4 vColor;
in float vDistance;
out vec4 fragColor;
void main() {
    float soft = 1.0 - smoothstep(0.2, 1.0, length(vCorner));
    float fog = clamp((vDistance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor.rgb, fog), vColor.a * soft);
}
)";

}  // namespace

ParticlePass::ParticlePass()
    : _program("particle", kParticleVertexShader, kParticleFragmentShader),
      _viewProjection(_program.Uniform("uViewProjection")),
      _cameraPosition(_program.Uniform("uCameraPosition")),
      _cameraRight(_program.Uniform("uCameraRight")),
      _cameraUp(_program.Uniform("uCameraUp")),
      _fogColor(_program.Uniform("uFogColor")),
      _fogRange(_program.Uniform("uFogRange")) {
    // The three vec4 are position with size, velocity with fade, and colour, as the shader reads
    // them. The layout refers to the buffer's name, so it stays valid when Prepare gives the
    // buffer new storage.
    _vertexArray.BindInstanceRecords(_instanceBuffer, 3, sizeof(Instance));
}

void ParticlePass::Prepare(const SceneDrawList& list) {
    _instances.clear();
    for (const ParticleSystem* system : list.particles) {
        for (const Particle& particle : system->Particles()) {
            // Falls from 1 at birth to 0 at the end of life: age 0.5 of 2 seconds gives 0.75. A
            // lifetime of zero or less gives 0, so the particle is skipped.
            const float fade = particle.lifetime > 0.0f ? std::clamp(1.0f - particle.age / particle.lifetime, 0.0f, 1.0f) : 0.0f;
            if (fade <= 0.0f || particle.color.a <= 0.0f) continue;
            _instances.push_back({particle.position, particle.size, particle.velocity, fade, particle.color});
        }
    }
    // The buffer keeps its old contents, but Draw checks the same list and draws nothing.
    if (_instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer.Name());
    const std::size_t bytes = _instances.size() * sizeof(Instance);
    if (bytes > _capacity) {
        // Room for twice the need, so a growing burst does not reallocate every frame.
        _capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _instances.data());
}

int ParticlePass::Draw(const CameraView& view) {
    if (_instances.empty()) return 0;
    _program.Use();
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform3fv(_cameraPosition, 1, &view.position.x);
    glUniform3fv(_cameraRight, 1, &view.right.x);
    glUniform3fv(_cameraUp, 1, &view.up.x);
    glUniform4f(_fogColor, view.fogColor.r, view.fogColor.g, view.fogColor.b, 1.0f);
    glUniform2f(_fogRange, view.fogStart, view.fogEnd);
    glEnable(GL_DEPTH_TEST);
    // The particles are not sorted, so they are tested against the scene's depth but write none;
    // otherwise a near one drawn first would cut out those behind it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    _vertexArray.Bind();
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(_instances.size()));
    glBindVertexArray(0);
    // Put back for the depth clear before the next camera, which the mask would otherwise block.
    glDepthMask(GL_TRUE);
    return 1;
}

}  // namespace engine::backend
