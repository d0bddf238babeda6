/*
 * Builds a road's triangle mesh by sweeping a flat cross-section, cut into strips of one material
 * each, along evenly spaced samples of the path. Settings and bends are checked first and throw,
 * so no geometry is made for a road that would fold. MeshWriter then appends the strips material
 * by material, so that each material used owns one unbroken range of the index buffer, while the
 * vertex buffers are shared.
 */
#include "bezier/RoadMesh.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bezier/NumberText.h"

namespace bezier {

namespace {

using engine::Vector2;
using engine::Vector3;

// A band of the cross-section between two offsets along the path's normal.
struct Strip {
    RoadMaterial material;
    // Signed offsets, negative against the normal. `left` must be the smaller one, as the triangle
    // winding in AddStrip depends on it.
    float left;
    float right;
};

// The narrowest road and the finest spacing worth building; finer would only waste memory.
constexpr float kSmallestSize = 0.1f;

void RequireAtLeast(const char* name, float value, float minimum) {
    // Infinity would pass the comparison alone, hence the finiteness test; NaN fails both.
    if (std::isfinite(value) && value >= minimum) return;
    throw std::invalid_argument(std::string("RoadMesh: ") + name + " is " + Describe(value) + "; it must be at least " +
                                Describe(minimum) + " world units");
}

void Validate(const RoadMeshSettings& settings) {
    RequireAtLeast("roadWidth", settings.roadWidth, kSmallestSize);
    RequireAtLeast("centreLineWidth", settings.centreLineWidth, 0.0f);
    RequireAtLeast("shoulderWidth", settings.shoulderWidth, 0.0f);
    RequireAtLeast("sampleSpacing", settings.sampleSpacing, kSmallestSize);
    // roadWidth is the width of one lane, and the line takes only half its own width from each, so
    // passing this test leaves every asphalt strip more than half of roadWidth.
    if (settings.centreLineWidth >= settings.roadWidth) {
        throw std::invalid_argument("RoadMesh: centreLineWidth " + Describe(settings.centreLineWidth) +
                                    " covers the whole roadWidth " + Describe(settings.roadWidth) +
                                    "; make the line narrower than the road");
    }
}

// Rounded to a tenth, as designers read distances.
std::string Tenths(float value) {
    std::ostringstream text;
    text.precision(1);
    text << std::fixed << value;
    return text.str();
}

// Cross-sections lie across the path, so on the inside of a bend tighter than the road's
// half-width neighbouring ones cross and the surface folds over itself.
void RejectFoldingBends(const RoadPath& path, const RoadMeshSettings& settings) {
    // Shoulders count too, since the outermost edge is the first to fold.
    const float halfWidth = RoadHalfWidth(settings);
    const std::optional<RoadBend> folding = path.BendTighterThan(halfWidth);
    if (!folding) return;
    const RoadBend& bend = *folding;
    throw std::invalid_argument("RoadMesh: the road bends with a radius of " + Tenths(bend.radius) + " at " +
                                Tenths(bend.distance) + " units along it (between anchors " +
                                std::to_string(bend.segment) + " and " + std::to_string(bend.segment + 1) +
                                "), tighter than its half-width of " + Describe(halfWidth) +
                                " (roadWidth plus shoulderWidth), so its inner edge would fold over itself; widen "
                                "the bend there or narrow the road");
}

// For a roadWidth of 4, a line of 0.2 and shoulders of 1, asphalt covers -4 to -0.1 and 0.1 to 4,
// the line -0.1 to 0.1, and the shoulders -5 to -4 and 4 to 5. A line or shoulder of width 0 adds
// no strip, and without a line the two asphalt strips meet at 0.
std::vector<Strip> CrossSection(const RoadMeshSettings& settings) {
    // The lane centres lie W / 2 either side of the path, so each lane is W wide.
    const float edge = settings.roadWidth;
    const float line = 0.5f * settings.centreLineWidth;
    const float verge = edge + settings.shoulderWidth;
    std::vector<Strip> strips{{RoadMaterial::Asphalt, -edge, -line}, {RoadMaterial::Asphalt, line, edge}};
    if (line > 0.0f) strips.push_back({RoadMaterial::CentreLine, -line, line});
    if (verge > edge) {
        strips.push_back({RoadMaterial::Shoulder, -verge, -edge});
        strips.push_back({RoadMaterial::Shoulder, edge, verge});
    }
    return strips;
}

// Evenly spaced along the path, both ends included.
std::vector<RoadSample> CrossSectionSamples(const RoadPath& path, float spacing) {
    const float length = path.Length();
    const int intervals = std::max(1, static_cast<int>(std::ceil(length / spacing)));
    std::vector<RoadSample> samples;
    samples.reserve(static_cast<std::size_t>(intervals) + 1);
    for (int i = 0; i <= intervals; ++i) {
        samples.push_back(path.SampleAtDistance(length * static_cast<float>(i) / static_cast<float>(intervals)));
    }
    return samples;
}

// Holds references to the samples and the output, so both must outlive it. It needs at least two
// samples, because the spacing divides by their count less one.
class MeshWriter {
public:
    MeshWriter(const std::vector<RoadSample>& samples, float length, float roadWidth, RoadMeshData& data)
        : _samples(samples),
          _sampleSpacing(length / static_cast<float>(samples.size() - 1)),
          _roadWidth(roadWidth),
          _data(data) {}

    /// Sizes the buffers for `strips` bands at once, so that building grows none of them.
    void Reserve(std::size_t strips) {
        // Strips share no vertices, even where their edges meet. Three strips over 14 samples take
        // 84 vertices and, with 6 indices for each of 13 intervals, 234 indices.
        const std::size_t vertices = strips * 2 * _samples.size();
        _data.positions.reserve(vertices);
        _data.normals.reserve(vertices);
        _data.uvs.reserve(vertices);
        _data.indices.reserve(strips * 6 * (_samples.size() - 1));
    }

    // A subset is a single range, so all strips of a material must be added in one call. A
    // material without strips gets no subset.
    void AddSubset(RoadMaterial material, const std::vector<Strip>& strips) {
        const auto firstIndex = static_cast<std::uint32_t>(_data.indices.size());
        for (const Strip& strip : strips) {
            if (strip.material == material) AddStrip(strip);
        }
        const auto indexCount = static_cast<std::uint32_t>(_data.indices.size()) - firstIndex;
        if (indexCount > 0) _data.subsets.push_back({material, firstIndex, indexCount});
    }

private:
    void AddStrip(const Strip& strip) {
        // Indices count from the start of the shared vertex buffer, so each strip offsets its own
        // by the vertices already there.
        const auto first = static_cast<std::uint32_t>(_data.positions.size());
        for (std::size_t i = 0; i < _samples.size(); ++i) {
            const float distance = _sampleSpacing * static_cast<float>(i);
            AddVertex(_samples[i], strip.left, distance);
            AddVertex(_samples[i], strip.right, distance);
        }
        // Written as i + 1 < size, so the last sample starts no quad; it only closes the one
        // before.
        for (std::uint32_t i = 0; i + 1 < _samples.size(); ++i) {
            const std::uint32_t left = first + 2 * i;
            const std::uint32_t right = left + 1;
            const std::uint32_t nextLeft = left + 2;
            const std::uint32_t nextRight = left + 3;
            // With first at 0 the opening quad gives 0, 2, 1 and 1, 2, 3. Both triangles wind so
            // that their right-hand normal is direction cross normal, matching AddVertex; changing
            // one calls for changing the other.
            _data.indices.insert(_data.indices.end(), {left, nextLeft, right, right, nextLeft, nextRight});
        }
    }

    void AddVertex(const RoadSample& sample, float offset, float distance) {
        _data.positions.push_back(sample.point + sample.normal * offset);
        // The sample's normal points across the road, so the surface normal is the cross product
        // with the direction of travel.
        _data.normals.push_back(glm::normalize(glm::cross(sample.direction, sample.normal)));
        // Across the asphalt u runs from 0 to 1 with the path at 0.5, and shoulders fall outside
        // that range. v grows by 1 per roadWidth travelled, so the texture keeps its scale on
        // roads of any length. At width 4, offset 2 and distance 10 give (0.75, 2.5).
        _data.uvs.push_back(Vector2(offset / (2.0f * _roadWidth) + 0.5f, distance / _roadWidth));
    }

    const std::vector<RoadSample>& _samples;
    float _sampleSpacing;
    float _roadWidth;
    RoadMeshData& _data;
};

}  // namespace

float RoadHalfWidth(const RoadMeshSettings& settings) { return settings.roadWidth + settings.shoulderWidth; }

void RoadMesh::Check(const RoadPath& path, const RoadMeshSettings& settings) {
    // Settings come first, because the bend check takes its radius limit from the widths.
    Validate(settings);
    RejectFoldingBends(path, settings);
}

RoadMesh::RoadMesh(const RoadPath& path, const RoadMeshSettings& settings) : _roadWidth(settings.roadWidth) {
    Check(path, settings);
    const std::vector<RoadSample> samples = CrossSectionSamples(path, settings.sampleSpacing);
    const std::vector<Strip> strips = CrossSection(settings);
    MeshWriter writer(samples, path.Length(), _roadWidth, _data);
    writer.Reserve(strips.size());
    // This order is also the order of the subsets in the mesh data. A new material must be listed
    // here, or its strips are left out.
    for (RoadMaterial material : {RoadMaterial::Asphalt, RoadMaterial::CentreLine, RoadMaterial::Shoulder}) {
        writer.AddSubset(material, strips);
    }
}

}  // namespace bezier
