/*
 * Builds a level by running a short undrawn game session, then draws its road, traffic and markers
 * seen from above. GatherLevelPreview collects the layout and the positions of the cars,
 * PreviewProjection fits the road's ground extent to a picture size, and DrawLevelPreview paints
 * through a Canvas without knowing the file format. Distances along the road become world points
 * through the road path and then pixels through the projection. The projection has to be made from
 * the same road as the preview, or drawing and picture size disagree.
 */
#include "app/preview/LevelPreview.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "app/RunFailure.h"
#include "app/SceneSearch.h"
#include "bezier/RoadMesh.h"
#include "game/flow/GameController.h"
#include "game/flow/Level.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficController.h"

namespace app {
namespace {

/// The level and its traffic are laid out within the first frames of a run.
constexpr int kFramesToLayOut = 10;
constexpr float kFrameStep = 1.0f / 60.0f;

/// The longer side of the map, in pixels, and the room around it.
constexpr float kMapPixels = 1000.0f;
constexpr float kSideMargin = 50.0f;
constexpr float kTitleHeight = 84.0f;
constexpr float kFooterHeight = 64.0f;
constexpr int kNarrowestPicture = 960;

/// Along the road, the stretches tested for passing over the road, and how finely.
constexpr float kPieceLength = 40.0f;
constexpr float kCrossingSpacing = 4.0f;
/// Height above another stretch from which a stretch counts as a bridge over it.
constexpr float kBridgeClearance = 2.0f;
constexpr float kSampleSpacing = 2.0f;
constexpr float kMilestoneSpacing = 250.0f;

const engine::Color kInk{0.12f, 0.12f, 0.14f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kTrafficColor{0.98f, 0.78f, 0.18f, 1.0f};
const engine::Color kStartColor{0.15f, 0.65f, 0.25f, 1.0f};
const engine::Color kTargetColor{0.15f, 0.4f, 0.85f, 1.0f};
const engine::Color kStopColor{0.95f, 0.55f, 0.1f, 1.0f};
const engine::Color kFinishColor{0.85f, 0.12f, 0.15f, 1.0f};

std::string Whole(float value) { return std::to_string(static_cast<long>(std::lround(value))); }

/// The drawn road grows no thinner than this, however long the road, so it stays visible.
float AtLeast(float pixels, float minimum) { return std::max(pixels, minimum); }

/// A round length near a fifth of the map's width, for the scale bar.
float ScaleBarLength(const PreviewProjection& projection) {
    // A fifth of the width between the margins, turned back into road units. At a width of 1100
    // and a scale of 0.5 this is 1000 / 0.5 / 5 = 400, so the bar gets 250, the largest candidate
    // that fits.
    const float wanted = (projection.Width() - 2.0f * kSideMargin) / projection.Scale() / 5.0f;
    float best = 10.0f;
    // Must stay in ascending order, as the last candidate that fits wins.
    for (const float candidate : {10.0f, 20.0f, 25.0f, 50.0f, 100.0f, 200.0f, 250.0f, 500.0f, 1000.0f}) {
        if (candidate <= wanted) best = candidate;
    }
    return best;
}

// Holds references to the preview, the projection and the canvas, so it must not outlive them;
// DrawLevelPreview uses it as a temporary.
class PreviewPainter {
public:
    PreviewPainter(const LevelPreview& preview, const PreviewProjection& projection, Canvas& canvas)
        : _preview(preview),
          _layout(preview.layout),
          _roadPath(preview.layout.roadPath->Path()),
          _road(*_roadPath),
          _projection(projection),
          _canvas(canvas) {}

    // The order is the stacking order: later shapes cover earlier ones, so traffic lies over the
    // road and the markers over the traffic.
    void Paint() {
        PaintRoad();
        PaintMilestones();
        PaintTraffic();
        PaintMarker(_layout.startDistance, kStartColor);
        PaintMarker(_layout.targetDistance, kTargetColor);
        PaintMarker(_layout.stopDistance, kStopColor);
        PaintMarker(_layout.finishObjectDistance, kFinishColor);
        PaintTitle();
        PaintScaleBar();
    }

private:
    [[nodiscard]] engine::Vector2 At(float distance) const {
        return _projection.ToPicture(_road.GetPointAtDistance(distance));
    }

    void PaintRoad() {
        PaintSurface(0.0f, _road.Length(), 0.0f);
        // Where the road passes over itself, the upper stretch is drawn again on top; its asphalt
        // runs on a little past its ends, over the round ends of its outline.
        const float overrun = (RoadPixels().shoulder + 2.0f) / _projection.Scale();
        for (float from = 0.0f; from < _road.Length(); from += kPieceLength) {
            if (PassesOverTheRoad(from, from + kPieceLength)) PaintSurface(from, from + kPieceLength, overrun);
        }
    }

    struct RoadWidths {
        float shoulder, asphalt, line;
    };

    // The minimums 7, 5 and 1 keep the bands nested and visible on a long road: at a scale of 0.2
    // a half-width of 5 gives 2 * 5 * 0.2 = 2 pixels, raised to 7. roadWidth is doubled like the
    // half-width, the centre line's width is not.
    [[nodiscard]] RoadWidths RoadPixels() const {
        const float scale = _projection.Scale();
        return {AtLeast(2.0f * bezier::RoadHalfWidth(_layout.road) * scale, 7.0f),
                AtLeast(2.0f * _layout.road.roadWidth * scale, 5.0f), AtLeast(_layout.road.centreLineWidth * scale, 1.0f)};
    }

    // Paints four lines from widest to narrowest, each covering the middle of the one before, so
    // the 2 extra pixels of ink remain as a 1-pixel outline on both sides.
    void PaintSurface(float from, float to, float overrun) {
        const RoadWidths widths = RoadPixels();
        const std::vector<engine::Vector2> edges = Samples(from, to);
        // Only the asphalt and the centre line get the overrun; the outline and the shoulder use
        // the plain range. The start is clamped to 0 here, the far end in Samples.
        const std::vector<engine::Vector2> surface = Samples(std::max(0.0f, from - overrun), to + overrun);
        _canvas.Polyline(edges, widths.shoulder + 2.0f, kInk);
        _canvas.Polyline(edges, widths.shoulder, _layout.shoulderColor);
        _canvas.Polyline(surface, widths.asphalt, _layout.asphaltColor);
        _canvas.Polyline(surface, widths.line, _layout.centreLineColor);
    }

    /// Whether some other stretch of the road runs under [from, to], its edges touching this one's.
    [[nodiscard]] bool PassesOverTheRoad(float from, float to) const {
        const float reach = 2.0f * bezier::RoadHalfWidth(_layout.road);
        for (float here = from; here <= to; here += kCrossingSpacing) {
            const engine::Vector3 upper = _road.GetPointAtDistance(here);
            for (float there = 0.0f; there <= _road.Length(); there += kCrossingSpacing) {
                // Points less than 80 units away along the road are skipped, so a slope is not
                // taken for a bridge over its own continuation.
                if (std::abs(there - here) < kPieceLength * 2.0f) continue;
                const engine::Vector3 lower = _road.GetPointAtDistance(there);
                // Only the upper stretch qualifies, as the height difference is signed; seen from
                // the lower one it is negative. The second test compares ground distance in x and
                // z.
                if (upper.y - lower.y >= kBridgeClearance &&
                    glm::length(engine::Vector2(upper.x - lower.x, upper.z - lower.z)) < reach) {
                    return true;
                }
            }
        }
        return false;
    }

    // Picture points every 2 units, with the end added on its own so that it is exact: from 0 to 5
    // gives 0, 2, 4 and 5.
    [[nodiscard]] std::vector<engine::Vector2> Samples(float from, float to) const {
        to = std::min(to, _road.Length());
        std::vector<engine::Vector2> points;
        for (float distance = from; distance < to; distance += kSampleSpacing) points.push_back(At(distance));
        points.push_back(At(to));
        return points;
    }

    void PaintMilestones() {
        // The end itself gets no mark: a road of 1000 units is marked at 250, 500 and 750.
        for (float distance = kMilestoneSpacing; distance < _road.Length(); distance += kMilestoneSpacing) {
            const engine::Vector2 point = At(distance);
            _canvas.Disc(point, 2.5f, kInk);
            const float beside = 0.5f * RoadPixels().shoulder + 6.0f;
            _canvas.Text(point + engine::Vector2(beside, -5.0f), Whole(distance), 10.0f, kInk);
        }
    }

    void PaintTraffic() {
        const float radius = AtLeast(1.2f * _projection.Scale(), 2.6f);
        for (const engine::Vector3& car : _preview.trafficCars) {
            const engine::Vector2 point = _projection.ToPicture(car);
            _canvas.Disc(point, radius + 1.0f, kInk);
            _canvas.Disc(point, radius, kTrafficColor);
        }
    }

    void PaintMarker(float distance, const engine::Color& color) {
        const engine::Vector2 point = At(distance);
        _canvas.Disc(point, 8.0f, kInk);
        _canvas.Disc(point, 7.0f, kWhite);
        _canvas.Disc(point, 5.0f, color);
    }

    void PaintTitle() {
        std::string title = _layout.id + "   road " + Whole(_road.Length()) + " units   seed " +
                            std::to_string(_preview.seed) + "   " + std::to_string(_preview.trafficCars.size()) +
                            " cars waiting";
        const auto [lowest, highest] = HeightRange();
        if (highest - lowest >= 1.0f) title += "   height " + Whole(lowest) + " to " + Whole(highest);
        _canvas.Text({kSideMargin, 18.0f}, title, 14.0f, kInk);

        float x = kSideMargin;
        const auto legend = [&](const engine::Color& color, const std::string& text) {
            _canvas.Disc({x + 6.0f, 59.0f}, 7.0f, kInk);
            _canvas.Disc({x + 6.0f, 59.0f}, 6.0f, color);
            _canvas.Text({x + 18.0f, 54.0f}, text, 10.0f, kInk);
            // Reserves 9 pixels per character, as Canvas offers no way to measure text: `traffic`
            // advances x by 18 + 63 + 22 = 103.
            x += 18.0f + static_cast<float>(text.size()) * 9.0f + 22.0f;
        };
        legend(kStartColor, "start " + Whole(_layout.startDistance));
        legend(kTargetColor, "target " + Whole(_layout.targetDistance));
        legend(kStopColor, "stop " + Whole(_layout.stopDistance));
        legend(kFinishColor, "finish " + Whole(_layout.finishObjectDistance));
        legend(kTrafficColor, "traffic");
    }

    [[nodiscard]] std::pair<float, float> HeightRange() const {
        float lowest = _road.GetPointAtDistance(0.0f).y;
        float highest = lowest;
        for (float distance = 0.0f; distance <= _road.Length(); distance += kPieceLength) {
            const float height = _road.GetPointAtDistance(distance).y;
            lowest = std::min(lowest, height);
            highest = std::max(highest, height);
        }
        return {lowest, highest};
    }

    void PaintScaleBar() {
        const float length = ScaleBarLength(_projection);
        const float y = static_cast<float>(_projection.Height()) - kFooterHeight * 0.5f;
        const float left = kSideMargin;
        const float right = left + length * _projection.Scale();
        _canvas.Polyline({{left, y}, {right, y}}, 3.0f, kInk);
        _canvas.Polyline({{left, y - 7.0f}, {left, y + 7.0f}}, 2.0f, kInk);
        _canvas.Polyline({{right, y - 7.0f}, {right, y + 7.0f}}, 2.0f, kInk);
        _canvas.Text({right + 12.0f, y - 6.0f}, Whole(length) + " units", 12.0f, kInk);
    }

    const LevelPreview& _preview;
    const authoring::LevelLayout& _layout;
    // Shares ownership of the path that _road refers to, and is declared before _road because
    // members are initialised in declaration order.
    const std::shared_ptr<const bezier::RoadPath> _roadPath;
    const bezier::RoadPath& _road;
    const PreviewProjection& _projection;
    Canvas& _canvas;
};

}  // namespace

LevelPreview GatherLevelPreview(const SessionOptions& options, std::ostream& errors) {
    GameSession session(Undrawn(options), errors);
    const authoring::ContentLibrary& content = session.Content();
    const auto& levels = content.Levels();
    // The position found here also indexes LevelLayouts(), so both lists have to keep the same
    // order.
    const auto found = std::find_if(levels.begin(), levels.end(),
                                    [&options](const LevelTemplate& level) { return level.id == options.level; });
    // The session refused an unknown level already.
    LevelPreview preview{content.LevelLayouts()[static_cast<std::size_t>(found - levels.begin())], options.seed, {}};

    ::Level* level = nullptr;
    for (int frame = 1; frame <= kFramesToLayOut && !level; ++frame) {
        session.RunFrame(frame * kFrameStep, kFrameStep, nullptr);
        const GameController* controller = FindInScene<GameController>(session.Scene());
        level = controller ? controller->Level() : nullptr;
    }
    if (!level || !level->TrafficController()) {
        throw RunFailure{ExitCode::Failure, "level \"" + preview.layout.id + "\" was not built within " +
                                                std::to_string(kFramesToLayOut) +
                                                " frames; see passing-lane.log of a --headless run on it"};
    }
    for (const engine::Ref<TrafficCar>& car : level->TrafficController()->CreatedTraffic()) {
        // Empty references are skipped. Positions are copied out, because the session ends with
        // this function.
        if (car) preview.trafficCars.push_back(car->GetTransform().Position());
    }
    return preview;
}

PreviewProjection::PreviewProjection(const bezier::RoadPath& road) {
    engine::Vector2 high{0.0f};
    // Both corners start at the road's first point rather than at zero, so a road far from the
    // origin does not have its extent stretched towards it. The y of these 2D vectors holds the
    // world's z.
    _low = high = {road.GetPointAtDistance(0.0f).x, road.GetPointAtDistance(0.0f).z};
    // Goes up to one spacing past the length, so the end is covered when the length is no multiple
    // of 2: at 101 the last samples are 100 and 102.
    for (float distance = 0.0f; distance <= road.Length() + kSampleSpacing; distance += kSampleSpacing) {
        const engine::Vector3 point = road.GetPointAtDistance(distance);
        _low = glm::min(_low, engine::Vector2(point.x, point.z));
        high = glm::max(high, engine::Vector2(point.x, point.z));
    }
    // At least 1 in each direction, so the division below cannot be by zero.
    const engine::Vector2 extent = glm::max(high - _low, engine::Vector2(1.0f));
    _scale = kMapPixels / std::max(extent.x, extent.y);
    _highZ = high.y;
    const float mapWidth = extent.x * _scale;
    // A narrow map gets the minimum width and is centred in it: an extent of 300 by 1000 has a
    // scale of 1, needs 400 pixels, gets 960 and starts at (960 - 300) / 2 = 330.
    _width = std::max(kNarrowestPicture, static_cast<int>(std::ceil(mapWidth + 2.0f * kSideMargin)));
    _left = 0.5f * (static_cast<float>(_width) - mapWidth);
    _height = static_cast<int>(std::ceil(kTitleHeight + extent.y * _scale + kFooterHeight + kSideMargin));
}

// Flips z, since pictures count y downwards: the highest z lands at 84 + 25 = 109, the lowest a
// map height below it.
engine::Vector2 PreviewProjection::ToPicture(const engine::Vector3& world) const {
    return {_left + (world.x - _low.x) * _scale, kTitleHeight + kSideMargin * 0.5f + (_highZ - world.z) * _scale};
}

void DrawLevelPreview(const LevelPreview& preview, const PreviewProjection& projection, Canvas& canvas) {
    PreviewPainter(preview, projection, canvas).Paint();
}

}  // namespace app
