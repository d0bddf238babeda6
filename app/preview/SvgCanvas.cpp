/*
 * Turns each drawing call into one SVG element, appended as text to a shared body stream, so later
 * elements lie over earlier ones. The constructor sets the stream's number format and puts the
 * background rectangle first. Save wraps the collected body in the root element with the picture's
 * size and leaves the body unchanged.
 */
#include "app/preview/SvgCanvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <stdexcept>

namespace app {
namespace {

std::string Hex(const engine::Color& color) {
    const auto channel = [](float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
    std::ostringstream text;
    // The width holds for one output only and is set again for each channel, while hex and the
    // fill stay on this local stream. For example (1, 0.5, 0) gives #ff8000.
    text << '#' << std::hex << std::setfill('0') << std::setw(2) << channel(color.r) << std::setw(2)
         << channel(color.g) << std::setw(2) << channel(color.b);
    return text.str();
}

std::string Escaped(const std::string& text) {
    std::string escaped;
    // One pass over the input, so the ampersand of an entity just written is not escaped again.
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace

SvgCanvas::SvgCanvas(int width, int height, const engine::Color& background) : _width(width), _height(height) {
    // Stays in force for the floats of all later elements: 12.34 is written as 12.3.
    _body << std::fixed << std::setprecision(1);
    _body << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"" << Hex(background) << "\"/>\n";
}

void SvgCanvas::Polyline(const std::vector<engine::Vector2>& points, float width, const engine::Color& color) {
    _body << "<polyline fill=\"none\" stroke=\"" << Hex(color) << "\" stroke-opacity=\"" << color.a
          << "\" stroke-width=\"" << width << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"";
    for (const engine::Vector2& point : points) _body << point.x << ',' << point.y << ' ';
    _body << "\"/>\n";
}

void SvgCanvas::Disc(const engine::Vector2& centre, float radius, const engine::Color& color) {
    _body << "<circle cx=\"" << centre.x << "\" cy=\"" << centre.y << "\" r=\"" << radius << "\" fill=\""
          << Hex(color) << "\" fill-opacity=\"" << color.a << "\"/>\n";
}

void SvgCanvas::Text(const engine::Vector2& topLeft, const std::string& text, float height,
                     const engine::Color& color) {
    // A capital is about 0.72 of the font size tall; SVG places text by its baseline.
    _body << "<text x=\"" << topLeft.x << "\" y=\"" << topLeft.y + height << "\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\""
          << height / 0.72f << "\" fill=\"" << Hex(color) << "\">" << Escaped(text) << "</text>\n";
}

void SvgCanvas::Save(const std::filesystem::path& file) const {
    std::ofstream out(file);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << _width << "\" height=\"" << _height
        << "\" viewBox=\"0 0 " << _width << ' ' << _height << "\">\n"
        << _body.str() << "</svg>\n";
    // Closing flushes what is still buffered, so the check below catches a failed last write as
    // well as a failed open.
    out.close();
    if (!out) throw std::runtime_error("could not write '" + file.string() + "'");
}

}  // namespace app
