/*
 * Draws the scene's meshes with instancing, followed by flat blob shadows under the bodies.
 * Prepare runs once a frame: it drops meshes that have died, uploads new ones, sorts visible
 * objects into a list per submesh and packs the lists, shadows last, into one instance buffer.
 * Draw then runs once per camera and only points the attributes at the right stretch of that
 * buffer. The offsets and list sizes Prepare leaves behind must match the buffer, so nothing may
 * change them between the two.
 */
#include "engine/backend/gles/MeshPass.h"

#include <algorithm>
#include <cstddef>

#include "engine/scene/ExactComponent.h"
#include "engine/backend/gles/SceneDrawList.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::backend {
namespace {

// These match the locations in the vertex shader. A matrix takes one location per column, so
// kModel covers 3 to 6 and the colour follows directly at 7, which the loop over five columns in
// Upload relies on.
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kModel = 3, kColor = 7;

// An attribute holds at most a vec4, so the model matrix arrives as four columns and is put
// together again here. The world position is passed on because fog is measured from it for every
// pixel.
constexpr const char* kMeshVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Fog runs from 0 at uFogRange.x to 1 at uFogRange.y: with a range of 50 to 150, a point 100 away
// is half fogged. A surface blends towards the fog colour, but a shadow fades to transparent, or
// it would show as a dark patch in the fog. The spot is full within 0.35 of the centre and gone at
// the quad's edge, so the square's corners never show. uToLight must have unit length for the
// diffuse term to hold.
constexpr const char* kMeshFragmentShader = R"(#version 300 es
precision highp float;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPosition;
uniform int uShading;  // 0: lit surface, 1: blob shadow
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float fog = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    if (uShading == 1) {
        vec2 centred = vUv * 2.0 - 1.0;
        float spot = 1.0 - smoothstep(0.35, 1.0, length(centred));
        fragColor = vec4(0.0, 0.0, 0.0, vColor.a * spot * (1.0 - fog));
        return;
    }
    vec3 normal = normalize(vNormal);
    float diffuse = max(dot(normal, uToLight), 0.0);
    vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse);
    fragColor = vec4(mix(lit, uFogColor.rgb, fog), vColor.a);
}
)";

// How dark a shadow is at its centre, and how far it spreads beyond the body's footprint.
constexpr float kShadowAlpha = 0.45f;
// A footprint 2 wide and 4.5 long casts a shadow 2.5 by 5.625.
constexpr float kShadowSpread = 1.25f;
// Height added to the body's own position, which is taken as ground level; it keeps the quad from
// lying exactly in the ground's plane.
constexpr float kShadowLift = 0.03f;

// One unit on each side and centred on the origin, so the model matrix can scale it straight to
// the footprint. The uvs run from 0 to 1, which the fragment shader turns into a distance from the
// centre.
std::shared_ptr<const Mesh> ShadowQuad() {
    auto quad = std::make_shared<Mesh>();
    quad->positions = {{-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}};
    quad->normals.assign(4, Vectors::Up);
    quad->uvs = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    quad->indices = {0, 1, 2, 0, 2, 3};
    quad->submeshes = {{0, 6, 0}};
    return quad;
}

// The body's footprint: its first solid box, or a car-sized one.
Vector3 FootprintOf(const GameObject& object) {
    for (const std::unique_ptr<Component>& component : object.Components()) {
        if (const auto* box = ExactComponent<BoxCollider>(component.get()); box && !box->IsTrigger()) {
            return box->Size();
        }
    }
    // GatherShadows uses only the x and z.
    return {2.0f, 1.5f, 4.5f};
}

// One view is enough, because all cameras share the same instance lists. With no views the answer
// is false and nothing is uploaded for drawing.
bool AnySees(std::span<const CameraView> views, const Vector3& centre, float radius) {
    return std::any_of(views.begin(), views.end(), [&](const CameraView& view) { return view.Sees(centre, radius); });
}

// The largest stretch the model matrix gives any direction: how much a bounding sphere grows.
float LargestScale(const glm::mat4& model) {
    // The first three columns are where the unit axes end up, so their lengths are the scales:
    // with 1, 2 and 3, a sphere of radius 2 is tested as one of 6.
    return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
}

}  // namespace

// The uniform locations are looked up once here. _program must stay declared before them, since
// their initialisers call it.
MeshPass::MeshPass()
    : _program("mesh", kMeshVertexShader, kMeshFragmentShader),
      _viewProjection(_program.Uniform("uViewProjection")),
      _toLight(_program.Uniform("uToLight")),
      _lightColor(_program.Uniform("uLightColor")),
      _ambient(_program.Uniform("uAmbient")),
      _fogColor(_program.Uniform("uFogColor")),
      _fogRange(_program.Uniform("uFogRange")),
      _cameraPosition(_program.Uniform("uCameraPosition")),
      _shading(_program.Uniform("uShading")),
      _shadowQuad(ShadowQuad()) {}

// Returns the GPU copy of a mesh, making it on first use. The mesh must not be null. A new copy
// leaves no vertex array bound, so callers bind the one they need afterwards.
MeshPass::GpuMesh& MeshPass::Upload(const std::shared_ptr<const Mesh>& mesh) {
    auto found = _meshes.find(mesh.get());
    // A freed mesh's address can come back for a new one: the weak pointer tells them apart.
    if (found != _meshes.end() && found->second.source.lock() == mesh) return found->second;

    GpuMesh gpu;
    gpu.source = mesh;
    gpu.vertexArray = std::make_unique<GlVertexArray>();
    gpu.vertices = std::make_unique<GlBuffer>();
    gpu.indices = std::make_unique<GlBuffer>();
    gpu.submeshes = mesh->submeshes;
    gpu.instances.resize(mesh->submeshes.size());
    gpu.firstInstance.resize(mesh->submeshes.size());
    if (!mesh->positions.empty()) {
        Vector3 low = mesh->positions.front();
        Vector3 high = low;
        for (const Vector3& position : mesh->positions) {
            low = glm::min(low, position);
            high = glm::max(high, position);
        }
        // The box's middle and half its diagonal give a sphere that holds every vertex: a box 2 on
        // each side gives a radius of about 1.73.
        gpu.boundsCentre = (low + high) * 0.5f;
        gpu.boundsRadius = glm::distance(low, high) * 0.5f;
    }

    std::vector<float> interleaved;
    interleaved.reserve(mesh->positions.size() * 8);
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        // A mesh may have fewer normals or uvs than positions; the gaps are filled so that each
        // vertex still takes eight floats.
        const Vector3 normal = i < mesh->normals.size() ? mesh->normals[i] : Vectors::Up;
        const Vector2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vector2{0.0f};
        const Vector3& position = mesh->positions[i];
        interleaved.insert(interleaved.end(), {position.x, position.y, position.z, normal.x, normal.y, normal.z, uv.x, uv.y});
    }
    // Bound first, because the attribute layout and the index buffer binding below are recorded in
    // it.
    gpu.vertexArray->Bind();
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices->Name());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices->Name());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    // Divisor 1 moves these on once per instance, not per vertex. Their pointers are left to
    // BindInstances, as the offset differs from draw to draw.
    for (GLuint column = 0; column < 5; ++column) {
        glEnableVertexAttribArray(kModel + column);
        glVertexAttribDivisor(kModel + column, 1);
    }
    glBindVertexArray(0);

    // emplace keeps an existing entry, so a stale one under the same address has to go first.
    if (found != _meshes.end()) _meshes.erase(found);
    return _meshes.emplace(mesh.get(), std::move(gpu)).first->second;
}

void MeshPass::Prepare(const SceneDrawList& list, std::span<const CameraView> views) {
    // Dropping an entry also deletes its GL buffers and vertex array.
    std::erase_if(_meshes, [](const auto& entry) { return entry.second.source.expired(); });
    for (auto& [key, gpu] : _meshes) {
        // Every cached mesh is emptied, including those not listed this frame, or last frame's
        // objects would be drawn again. Clearing keeps the memory for reuse.
        for (std::vector<Instance>& instances : gpu.instances) instances.clear();
    }
    for (const MeshRenderer* renderer : list.meshes) {
        // Uploaded before the visibility test, which needs the bounds worked out there.
        GpuMesh& gpu = Upload(renderer->GetMesh());
        const glm::mat4 model = renderer->GetTransform().LocalToWorldMatrix();
        const Vector3 centre(model * glm::vec4(gpu.boundsCentre, 1.0f));
        if (!AnySees(views, centre, gpu.boundsRadius * LargestScale(model))) continue;
        for (std::size_t slot = 0; slot < gpu.submeshes.size(); ++slot) {
            gpu.instances[slot].push_back({model, renderer->MaterialFor(gpu.submeshes[slot]).color});
        }
    }
    GatherShadows(list, views);

    _upload.clear();
    for (auto& [key, gpu] : _meshes) {
        for (std::size_t slot = 0; slot < gpu.submeshes.size(); ++slot) {
            // Counted in instances, not bytes. Lists of 3 and 2 start at 0 and 3, and the shadows
            // follow at 5.
            gpu.firstInstance[slot] = _upload.size();
            _upload.insert(_upload.end(), gpu.instances[slot].begin(), gpu.instances[slot].end());
        }
    }
    // Taken before the shadows are added, so they are not counted; an object with two submeshes
    // counts twice.
    _instanceCount = static_cast<int>(_upload.size());
    _firstShadow = _upload.size();
    _upload.insert(_upload.end(), _shadows.begin(), _shadows.end());

    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer.Name());
    const std::size_t bytes = _upload.size() * sizeof(Instance);
    if (bytes > _instanceCapacity) {
        // Twice the need, so a slowly growing scene does not reallocate every frame. The buffer
        // never shrinks.
        _instanceCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _upload.data());
}

void MeshPass::GatherShadows(const SceneDrawList& list, std::span<const CameraView> views) {
    _shadows.clear();
    for (const Rigidbody* body : list.shadowCasters) {
        const Transform& transform = body->GetTransform();
        Vector3 ground = transform.Position();
        ground.y += kShadowLift;
        const Vector3 footprint = FootprintOf(body->GetGameObject()) * kShadowSpread;
        // Half the diagonal reaches the corners: 2.5 by 5.625 gives about 3.08.
        if (!AnySees(views, ground, 0.5f * glm::length(Vector2{footprint.x, footprint.z}))) continue;
        // Flat on the ground under the body, turned with its heading only.
        Vector3 forward = transform.Rotation() * Vectors::Forward;
        forward.y = 0.0f;
        const float length = glm::length(forward);
        // A body pointing straight up or down has no heading left once y is dropped, so a fixed
        // one stands in and nothing is divided by zero.
        forward = length > 1e-4f ? forward / length : Vectors::Forward;
        // Forward turned a quarter about the vertical: (0, 0, 1) gives (1, 0, 0).
        const Vector3 right{forward.z, 0.0f, -forward.x};
        glm::mat4 model(1.0f);
        model[0] = glm::vec4(right * footprint.x, 0.0f);
        model[1] = glm::vec4(Vectors::Up, 0.0f);
        model[2] = glm::vec4(forward * footprint.z, 0.0f);
        model[3] = glm::vec4(ground, 1.0f);
        _shadows.push_back({model, Color{0.0f, 0.0f, 0.0f, kShadowAlpha}});
    }
}

// OpenGL ES 3.0 has no draw call that starts at a given instance, so the start goes into the
// attribute pointers. The mesh's vertex array must already be bound, since it is what records
// them.
void MeshPass::BindInstances(std::size_t first) const {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer.Name());
    constexpr GLsizei stride = sizeof(Instance);
    const std::size_t base = first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
}

// Sets every state it depends on, because the particle pass changes culling and depth writes
// between cameras.
int MeshPass::Draw(const CameraView& view, const Lighting& lighting) {
    _program.Use();
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform3fv(_toLight, 1, &lighting.toLight.x);
    glUniform3fv(_lightColor, 1, &lighting.lightColor.x);
    glUniform3fv(_ambient, 1, &lighting.ambient.x);
    glUniform4f(_fogColor, view.fogColor.r, view.fogColor.g, view.fogColor.b, 1.0f);
    glUniform2f(_fogRange, view.fogStart, view.fogEnd);
    glUniform3fv(_cameraPosition, 1, &view.position.x);
    glUniform1i(_shading, 0);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Faces wound clockwise on screen face the camera in the engine's left-handed world.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    int drawCalls = 0;
    for (const auto& [key, gpu] : _meshes) {
        gpu.vertexArray->Bind();
        for (std::size_t slot = 0; slot < gpu.submeshes.size(); ++slot) {
            const std::vector<Instance>& instances = gpu.instances[slot];
            // Also skips the shadow quad, which sits in the same cache but has no instances of its
            // own.
            if (instances.empty()) continue;
            const Submesh& submesh = gpu.submeshes[slot];
            BindInstances(gpu.firstInstance[slot]);
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(submesh.indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<const void*>(submesh.firstIndex * sizeof(std::uint32_t)),
                                    static_cast<GLsizei>(instances.size()));
            ++drawCalls;
        }
    }

    if (!_shadows.empty()) {
        // The first call adds an entry to _meshes, so it has to stay outside the loop over them
        // above.
        GpuMesh& quad = Upload(_shadowQuad);
        glUniform1i(_shading, 1);
        // Shadows are still hidden by what stands in front, but leave no depth, so overlapping
        // ones all blend.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the quad towards the camera in depth only, on top of the lift, so the ground does
        // not flicker through it.
        glPolygonOffset(-1.0f, -4.0f);
        quad.vertexArray->Bind();
        BindInstances(_firstShadow);
        glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(_shadows.size()));
        ++drawCalls;
        glDisable(GL_POLYGON_OFFSET_FILL);
        // The renderer clears depth before the next camera, which works only with writes on.
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    return drawCalls;
}

}  // namespace engine::backend
