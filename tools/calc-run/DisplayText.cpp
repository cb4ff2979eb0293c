// The display read back as text with the firmware's own font tables. The
// firmware image beside this program carries a font directory (tag
// "KVFONTS1"): the fonts' glyphs and the character each glyph stands for, and
// the text bands of the screen (font and top dot row). Each band becomes one
// line; a raised exponent band joins the line before it after a '^'.
#include "tools/calc-run/DisplayText.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "emu/lcd/LcdLayout.h"
#include "platform/programdir/ProgramDirectory.h"

namespace kv::tools::calc_run {
namespace {

constexpr int kDotsWide = emu::lcd::kLcdDotColumns;
constexpr int kDotRows = emu::lcd::kLcdDotRows;
constexpr std::size_t kRowBytes = emu::lcd::kLcdRowBytes;
constexpr char kImageName[] = "kv770lt.rom";
constexpr char kTag[] = "KVFONTS1";
// The tag without the zero that ends the C string, since the image is searched for these eight
// characters only.
constexpr std::size_t kTagSize = 8;
// Bytes 0 to 2 hold width, height and advance, byte 4 the glyph count, and the words at 6 and 8
// the image offsets of glyphs and names. Bytes 3 and 5 are not read.
constexpr std::size_t kFontRecord = 10;
// Font index, top row, and a flag byte whose bit 0 marks a raised band; the fourth byte is not
// read.
constexpr std::size_t kBandRecord = 4;

struct Font {
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<std::vector<std::uint8_t>> glyphs;  // one byte a dot row, leftmost dot in bit 7
    std::vector<std::string> names;                 // empty: no character
};

struct Band {
    std::size_t font = 0;
    int top = 0;
    bool raised = false;
};

struct FontDirectory {
    std::vector<Font> fonts;
    std::vector<Band> bands;
};

// Byte and Word do not check their position, so callers must ask Has first. The reader keeps a
// reference, so the image has to outlive it.
class ImageReader {
  public:
    explicit ImageReader(const std::vector<std::uint8_t>& image) : image_(image) {}
    bool Has(std::size_t at, std::size_t size) const {
        // Subtracting instead of adding at and size keeps a huge value from wrapping round and
        // passing the test.
        return at <= image_.size() && size <= image_.size() - at;
    }
    std::uint8_t Byte(std::size_t at) const { return image_[at]; }
    std::size_t Word(std::size_t at) const {
        // Low byte first: the bytes 34 12 give 0x1234. Offsets stored this way reach only the
        // first 64 KB of the image.
        return image_[at] | (std::size_t{image_[at + 1]} << 8);
    }
    // A 0-ended text at `at`, or nothing when it runs past the image.
    std::optional<std::string> Text(std::size_t at) const {
        std::string text;
        for (; at < image_.size(); ++at) {
            if (image_[at] == 0) return text;
            text += static_cast<char>(image_[at]);
        }
        return std::nullopt;
    }

  private:
    const std::vector<std::uint8_t>& image_;
};

// The caller must have checked that the ten bytes of the record lie inside the image.
std::optional<Font> ReadFont(const ImageReader& in, std::size_t at) {
    Font font;
    font.width = in.Byte(at);
    font.height = in.Byte(at + 1);
    font.advance = in.Byte(at + 2);
    std::size_t count = in.Byte(at + 4);
    std::size_t glyphs = in.Word(at + 6);
    std::size_t names = in.Word(at + 8);
    // A glyph row is one byte, which limits the width to 8. An advance no smaller than the width
    // is also at least 1, and the loops in DecodeBand need that to move forward.
    if (font.width < 1 || font.width > 8 || font.height < 1 || font.height > kDotRows ||
        font.advance < font.width || count == 0 || !in.Has(glyphs, count * font.height)) {
        return std::nullopt;
    }
    for (std::size_t g = 0; g < count; ++g) {
        std::vector<std::uint8_t> rows;
        for (int r = 0; r < font.height; ++r) rows.push_back(in.Byte(glyphs + g * font.height + r));
        font.glyphs.push_back(std::move(rows));
        auto name = in.Text(names);
        if (!name) return std::nullopt;
        // Names stand one after another, so each starts just past the zero of the one before. An
        // empty name still takes up one byte.
        names += name->size() + 1;
        font.names.push_back(*name);
    }
    return font;
}

// One bad font or band rejects the whole directory, so later code can index fonts and rows without
// checking again.
std::optional<FontDirectory> ParseDirectory(const std::vector<std::uint8_t>& image) {
    auto found = std::search(image.begin(), image.end(), kTag, kTag + kTagSize);
    if (found == image.end()) return std::nullopt;
    ImageReader in(image);
    std::size_t at = static_cast<std::size_t>(found - image.begin()) + kTagSize;
    if (!in.Has(at, 2)) return std::nullopt;
    std::size_t fontCount = in.Byte(at);
    std::size_t bandCount = in.Byte(at + 1);
    at += 2;
    if (!in.Has(at, fontCount * kFontRecord + bandCount * kBandRecord)) return std::nullopt;
    FontDirectory directory;
    for (std::size_t f = 0; f < fontCount; ++f, at += kFontRecord) {
        auto font = ReadFont(in, at);
        if (!font) return std::nullopt;
        directory.fonts.push_back(std::move(*font));
    }
    for (std::size_t b = 0; b < bandCount; ++b, at += kBandRecord) {
        Band band{in.Byte(at), in.Byte(at + 1), (in.Byte(at + 2) & 1) != 0};
        // The index is tested first because the height is looked up with it.
        if (band.font >= fontCount || band.top + directory.fonts[band.font].height > kDotRows)
            return std::nullopt;
        directory.bands.push_back(band);
    }
    return directory;
}

const std::optional<FontDirectory>& Directory() {
    // The image is read once, on the first call. A failure is kept as well, so a file that appears
    // later is not noticed.
    static const std::optional<FontDirectory> directory = []() -> std::optional<FontDirectory> {
        std::ifstream file(
            std::filesystem::path(platform::programdir::ProgramDirectory()) / kImageName,
            std::ios::binary);
        if (!file) return std::nullopt;
        std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
        return ParseDirectory(image);
    }();
    return directory;
}

bool Dot(const emu::host::U8Control::Vram& vram, int x, int y) {
    // Dots outside the screen count as clear, so a glyph whose last columns are blank can still
    // match at the right edge.
    if (x < 0 || x >= kDotsWide || y < 0 || y >= kDotRows) return false;
    return (vram[kRowBytes * static_cast<std::size_t>(y + 1) + static_cast<std::size_t>(x / 8)] >>
            (7 - x % 8)) &
           1;
}

bool GlyphAt(const emu::host::U8Control::Vram& vram, const Font& font, std::size_t glyph, int x,
             int top) {
    for (int r = 0; r < font.height; ++r) {
        for (int c = 0; c < font.width; ++c) {
            bool ink = (font.glyphs[glyph][static_cast<std::size_t>(r)] >> (7 - c)) & 1;
            // Clear dots must match too, so a single stray dot inside the cell rules the glyph
            // out.
            if (ink != Dot(vram, x + c, top + r)) return false;
        }
    }
    return true;
}

// The characters of one band, left to right; a gap of whole cells between
// two glyphs is read as that many spaces.
std::string DecodeBand(const emu::host::U8Control::Vram& vram, const Font& font, int top) {
    std::string line;
    int next = -1;  // where the next glyph would stand without a gap
    for (int x = 0; x < kDotsWide;) {
        std::size_t match = font.glyphs.size();
        // The first matching glyph wins, so the font's order decides between identical shapes.
        // Glyphs without a name are passed over.
        for (std::size_t g = 0; g < font.glyphs.size() && match == font.glyphs.size(); ++g) {
            if (!font.names[g].empty() && GlyphAt(vram, font, g, x, top)) match = g;
        }
        if (match == font.glyphs.size()) {
            ++x;
            continue;
        }
        if (next >= 0) {
            // With an advance of 6, next at 12 and a glyph found at 25, spaces are added for 12
            // and 18, and the single dot left over is ignored. A gap before the first glyph adds
            // nothing, as next is still -1.
            for (; next + font.advance <= x; next += font.advance) line += ' ';
        }
        line += font.names[match];
        x += font.advance;
        next = x;
    }
    return line;
}

}  // namespace

// Returns nothing when there is no usable font directory, but an empty string when the directory
// is there and no character was recognised.
std::optional<std::string> DecodeDisplayText(const emu::host::U8Control::Vram& vram) {
    const auto& directory = Directory();
    if (!directory) return std::nullopt;
    std::vector<std::string> lines;
    for (const Band& band : directory->bands) {
        std::string text = DecodeBand(vram, directory->fonts[band.font], band.top);
        if (text.empty()) continue;
        // A band reading "10" followed by a raised "3" gives "10^3". This relies on the directory
        // listing a raised band after its base; with no line before it, the raised text becomes a
        // line of its own.
        if (band.raised && !lines.empty()) {
            lines.back() += '^' + text;
        } else {
            lines.push_back(text);
        }
    }
    std::string out;
    for (const auto& line : lines) out += line + '\n';
    return out;
}

}  // namespace kv::tools::calc_run
