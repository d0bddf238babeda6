/*
 * Turns a level name into a picture file: it settles the output name and format, lays the level
 * out through GatherLevelPreview, measures the road into a projection and draws onto a canvas of
 * the chosen format. A RunFailure or runtime_error from these steps ends in a message on standard
 * error and an exit code.
 */
#include "app/commands/PreviewCommand.h"

#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/ContentLocation.h"
#include "app/RunFailure.h"
#include "app/preview/LevelPreview.h"
#include "app/preview/PngCanvas.h"
#include "app/preview/SvgCanvas.h"

namespace app {
namespace {

enum class PictureKind { Png, Svg };

// The comparison is case-sensitive: `road.svg` gives Svg, while `road.SVG` or a name without an
// extension is refused.
PictureKind PictureKindOf(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".png") return PictureKind::Png;
    if (extension == ".svg") return PictureKind::Svg;
    throw RunFailure{ExitCode::BadInput,
                     "--out '" + file.string() + "': the picture is written as .png or .svg; end the name with one"};
}

std::unique_ptr<Canvas> CanvasFor(PictureKind kind, const PreviewProjection& projection, const engine::Color& background) {
    if (kind == PictureKind::Png) return std::make_unique<PngCanvas>(projection.Width(), projection.Height(), background);
    return std::make_unique<SvgCanvas>(projection.Width(), projection.Height(), background);
}

}  // namespace

PreviewCommand::PreviewCommand(CLI::App& cli)
    : Subcommand(cli, "preview",
                 "Draw a level from above: its road, start, target, stop point and finish, the traffic the game "
                 "lays out for a seed, and a distance scale") {
    Command().add_option("LEVEL", _level, "Level name, as game.json lists it")->required();
    Command().add_option("--out", _out, "Picture to write, .png or .svg (default LEVEL.png)")->type_name("FILE");
    Command().add_option("--seed", _seed, "Seed of the game's random numbers, as in a run")->capture_default_str();
    Command().add_option("--content", _content, "Content directory (default: the game's own, found beside it)")
        ->type_name("DIR");
}

ExitCode PreviewCommand::Run() {
    // Without --out the level's name plus .png is used, relative to the working directory.
    const std::filesystem::path out = _out.empty() ? std::filesystem::path(_level + ".png") : _out;
    try {
        // Decided first, so a wrong extension fails before the game session is built and run.
        const PictureKind kind = PictureKindOf(out);
        SessionOptions options;
        options.contentDir = ResolveContentDirectory(_content);
        options.seed = _seed;
        options.level = _level;
        const LevelPreview preview = GatherLevelPreview(options, std::cerr);
        // The projection stores only numbers measured from the road, so it does not need the path
        // afterwards.
        const PreviewProjection projection(*preview.layout.roadPath->Path());
        const std::unique_ptr<Canvas> canvas = CanvasFor(kind, projection, preview.layout.fogColor);
        DrawLevelPreview(preview, projection, *canvas);
        canvas->Save(out);
    } catch (const RunFailure& failure) {
        std::cerr << "passing-lane preview: " << failure.message << '\n';
        // The failure carries its own exit code, such as BadInput for a wrong extension.
        return failure.code;
    } catch (const std::runtime_error& error) {
        std::cerr << "passing-lane preview: " << error.what() << "; check that its folder exists and is writable\n";
        return ExitCode::Failure;
    }
    std::cout << "Wrote " << out.string() << '\n';
    return ExitCode::Success;
}

}  // namespace app
