/*
 * Rasterises a fixed set of characters from a TrueType font into one single-channel texture, then
 * looks up and measures text against it. The constructor does the heavy work: it packs the glyphs,
 * turns the packer's output into records sorted by code point, and uploads the image with its mip
 * chain. After that, text is decoded from UTF-8 one code point at a time, and each is found by
 * binary search. Glyph measures are kept at kBaseSize and scaled on use. Construction and
 * destruction need a current OpenGL context.
 */
#include "engine/backend/gles/FontAtlas.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace engine::backend {
namespace {

// Beyond ASCII and Latin-1: dashes, bullet, ellipsis, arrows, the euro sign.
constexpr std::array<int, 10> kSymbols{0x2013, 0x2014, 0x2022, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193, 0x20AC, 0xFFFD};

std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read the font '" + file.string() +
                                 "'; install fonts-dejavu-core (script/bootstrap does)");
    }
    // An empty file gives an empty vector, which the constructor rejects.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uploads a square single-channel image of `size` (a power of two) with its whole mip chain, each
// level the one above with every 2x2 texels averaged. A software GL driver runs glGenerateMipmap
// through its blitter, which costs it more than the rest of the start-up together.
void UploadMipmapped(std::vector<unsigned char> pixels, int size) {
    std::vector<unsigned char> half;
    for (GLint level = 0;; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
        // Leaves after the 1x1 level is uploaded, which completes the chain that the mipmapped
        // filter needs. A size of 4 uploads levels of 4, 2 and 1.
        if (size == 1) return;
        const int next = size / 2;
        half.resize(static_cast<std::size_t>(next) * static_cast<std::size_t>(next));
        for (int y = 0; y < next; ++y) {
            const unsigned char* top = pixels.data() + static_cast<std::size_t>(2 * y) * static_cast<std::size_t>(size);
            const unsigned char* bottom = top + size;
            for (int x = 0; x < next; ++x) {
                // The sum needs an int, as four texels reach 1020. Adding 2 before dividing rounds
                // to nearest: 255, 255, 0, 0 gives 512 / 4 = 128.
                const int sum = top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1];
                half[static_cast<std::size_t>(y) * static_cast<std::size_t>(next) + static_cast<std::size_t>(x)] =
                    static_cast<unsigned char>((sum + 2) / 4);
            }
        }
        // The two buffers trade places, so later levels reuse their storage.
        pixels.swap(half);
        size = next;
    }
}

}  // namespace

// Decodes the code point at `at` and moves `at` past it. `at` must be below the text's size. It
// moves at least one byte even on malformed input, so a loop over the text ends.
char32_t NextCodepoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The lead byte's high bits give the length; a stray continuation byte (0x80 to 0xBF) or a
    // lead of 0xF8 and up gives 0.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    // The mask drops the length bits, leaving 4 payload bits of a three-byte lead. The bytes E2 82
    // AC give 0x2, then 0x82, then 0x20AC, the euro sign.
    char32_t codepoint = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            // Skips just the lead, so the byte that broke the sequence is read afresh: E2 41 gives
            // 0xFFFD and then 'A'.
            ++at;
            return 0xFFFD;
        }
        codepoint = (codepoint << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return codepoint;
}

FontAtlas::FontAtlas(const std::filesystem::path& fontFile) {
    // Must stay alive until packing is done, since the font info and the packer read from these
    // bytes.
    const std::vector<unsigned char> data = ReadFile(fontFile);
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        throw std::runtime_error("'" + fontFile.string() + "' is not a TrueType font the game can read");
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // Makes the span from ascent to descent kBaseSize pixels tall. The descent is normally
    // negative, being below the baseline.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBaseSize);
    _ascent = static_cast<float>(ascent) * scale;
    _descent = static_cast<float>(descent) * scale;

    std::vector<int> codepoints;
    for (int c = 0x20; c < 0x7F; ++c) codepoints.push_back(c);
    // Starts at 0xA0 to pass over the control characters from 0x7F. With 95 ASCII characters, 96
    // here and 10 symbols, the atlas holds 201.
    for (int c = 0xA0; c < 0x100; ++c) codepoints.push_back(c);
    codepoints.insert(codepoints.end(), kSymbols.begin(), kSymbols.end());
    // Entry i belongs to codepoints[i], so neither list may be reordered before the glyphs are
    // built.
    std::vector<stbtt_packedchar> packed(codepoints.size());

    std::vector<unsigned char> pixels(static_cast<std::size_t>(kAtlasSize) * kAtlasSize);
    stbtt_pack_context context;
    // Wide padding keeps neighbours from bleeding into each other in the smaller mip levels.
    constexpr int kPadding = 6;
    if (!stbtt_PackBegin(&context, pixels.data(), kAtlasSize, kAtlasSize, 0, kPadding, nullptr)) {
        throw std::runtime_error("cannot set up the font atlas for '" + fontFile.string() + "'");
    }
    stbtt_pack_range range{};
    range.font_size = kBaseSize;
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    const int fitted = stbtt_PackFontRanges(&context, data.data(), 0, &range, 1);
    // Runs before the result is checked, so the packer's memory is released on failure too.
    stbtt_PackEnd(&context);
    if (!fitted) throw std::runtime_error("the font '" + fontFile.string() + "' does not fit its atlas");

    constexpr float texel = 1.0f / static_cast<float>(kAtlasSize);
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        const stbtt_packedchar& c = packed[i];
        Glyph glyph;
        glyph.codepoint = static_cast<char32_t>(codepoints[i]);
        // The packer measures y downwards from the baseline and boxes here go upwards, so top and
        // bottom swap signs and places: offsets of -30 to 8 become -8 to 30.
        glyph.boxMin = {c.xoff, -c.yoff2};
        glyph.boxMax = {c.xoff2, -c.yoff};
        // Texture rows are not flipped, so uvMin is the glyph's top left while boxMin is its
        // bottom left. A quad has to pair uvMin.y with boxMax.y.
        glyph.uvMin = {static_cast<float>(c.x0) * texel, static_cast<float>(c.y0) * texel};
        glyph.uvMax = {static_cast<float>(c.x1) * texel, static_cast<float>(c.y1) * texel};
        glyph.advance = c.xadvance;
        _glyphs.push_back(glyph);
    }
    // Find's binary search depends on this order.
    std::sort(_glyphs.begin(), _glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    // Find reads _fallback just on a miss, and '?' is in the ASCII range added above, so this call
    // can't use the index before it is set.
    _fallback = static_cast<std::size_t>(&Find(U'?') - _glyphs.data());

    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Rows are tightly packed, and the 2 and 1 texel levels would be misread under the default
    // 4-byte row alignment. The setting stays in force for later uploads in this context.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    static_assert((kAtlasSize & (kAtlasSize - 1)) == 0, "the mip chain halves the atlas down to one texel");
    UploadMipmapped(std::move(pixels), kAtlasSize);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FontAtlas::~FontAtlas() { glDeleteTextures(1, &_texture); }

// An unlisted code point yields the '?' glyph. Malformed UTF-8 decodes to 0xFFFD, which is in the
// list and so has its own entry.
const FontAtlas::Glyph& FontAtlas::Find(char32_t codepoint) const {
    const auto found = std::lower_bound(_glyphs.begin(), _glyphs.end(), codepoint,
                                        [](const Glyph& glyph, char32_t wanted) { return glyph.codepoint < wanted; });
    return found != _glyphs.end() && found->codepoint == codepoint ? *found : _glyphs[_fallback];
}

// Sums advances without kerning and scales the total, so half of kBaseSize gives half the width. A
// line break is not special: it counts as an unlisted character, as wide as '?'.
float FontAtlas::LineWidth(std::string_view utf8, float pixelSize) const {
    float width = 0.0f;
    for (std::size_t at = 0; at < utf8.size();) width += Find(NextCodepoint(utf8, at)).advance;
    return width * pixelSize / kBaseSize;
}

}  // namespace engine::backend
