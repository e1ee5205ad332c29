/*
 * Turns a font request into a file on disk, then measures with that file's own numbers. The name
 * and the bold and italic flags pick the file through resolve, which keeps what lookUp answers;
 * face opens the file and keeps it with its metrics. The measuring methods go through both and
 * scale font units to twips by the rounded point size. Both caches fill during const calls, so
 * adding or removing a font file has to empty the resolved fonts, or old answers would live on.
 */
#include "platform/draw/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/basic/error.h"
#include "platform/draw/scale.h"
#include "platform/draw/utf8.h"

namespace tavora::draw {

namespace {

// Lower-cases a name and trims blanks at both ends, so " Arial " and "ARIAL" give the same key;
// blanks inside stay. The cast to unsigned char is needed because tolower is undefined for
// negative char values, which UTF-8 bytes can be.
std::string folded(std::string_view name) {
    std::string out;
    for (char c : name) {
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    const auto first = out.find_first_not_of(' ');
    const auto last = out.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

// The installed families and the names the screens know them by.
struct InstalledFamily {
    std::string_view name;
    std::string_view fileStem;
    // Asks for the bold file even when the request is not bold.
    bool alwaysBold;
};

// Names must be in folded form, since they are compared with a folded key. The first entry also
// serves names not found here.
constexpr std::array<InstalledFamily, 11> installedFamilies = {{
    {"arial", "LiberationSans", false},
    {"ms sans serif", "LiberationSans", false},
    {"small fonts", "LiberationSans", false},
    {"arial narrow", "LiberationSansNarrow", false},
    {"arial black", "LiberationSans", true},
    {"times new roman", "LiberationSerif", false},
    {"courier new", "LiberationMono", false},
    {"liberation sans", "LiberationSans", false},
    {"liberation sans narrow", "LiberationSansNarrow", false},
    {"liberation serif", "LiberationSerif", false},
    {"liberation mono", "LiberationMono", false},
}};

const InstalledFamily& installedFamily(std::string_view name) {
    const std::string key = folded(name);
    for (const auto& family : installedFamilies) {
        if (family.name == key) {
            return family;
        }
    }
    return installedFamilies.front();
}

std::string_view styleSuffix(bool bold, bool italic) {
    if (bold && italic) {
        return "BoldItalic";
    }
    if (bold) {
        return "Bold";
    }
    return italic ? "Italic" : "Regular";
}

// Weights of the lower-case letters a to z and the blank in the average
// character width (per thousand).
constexpr std::array<int, 26> letterWeights = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                               56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
// The letters' weights add up to 834, so with the blank the total is 1000, the divisor in
// readMetrics.
constexpr int blankWeight = 166;

}  // namespace

struct Fonts::Library {
    FT_Library handle = nullptr;
    Library() {
        if (FT_Init_FreeType(&handle) != 0) {
            throw basic::Error(basic::err::InvalidProcedureCall, "The font engine could not be started.");
        }
    }
    ~Library() { FT_Done_FreeType(handle); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

// An open font file with the numbers read from it once. The handle belongs to this object, so
// copying is barred: two copies would close it twice.
struct Fonts::Face {
    FT_Face handle = nullptr;
    std::string family;
    bool bold = false;
    bool italic = false;
    double unitsPerEm = 1000;
    double ascent = 0;   // font units
    double descent = 0;  // font units
    double averageWidth = 0;

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (handle != nullptr) {
            FT_Done_Face(handle);
        }
    }

    // Width of one character in font units, independent of size. A character the font lacks gets
    // glyph 0, the missing-glyph shape, and counts with that shape's width.
    double advance(char32_t code) const {
        const FT_UInt glyph = FT_Get_Char_Index(handle, code);
        FT_Fixed units = 0;
        FT_Get_Advance(handle, glyph, FT_LOAD_NO_SCALE, &units);
        return static_cast<double>(units);
    }

    bool hasGlyph(char32_t code) const { return FT_Get_Char_Index(handle, code) != 0; }

    void readMetrics() {
        family = handle->family_name != nullptr ? handle->family_name : "";
        bold = (handle->style_flags & FT_STYLE_FLAG_BOLD) != 0;
        italic = (handle->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        // A font without an em size would otherwise cause a division by zero when measuring.
        unitsPerEm = handle->units_per_EM > 0 ? handle->units_per_EM : 1000;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(handle, FT_SFNT_OS2));
        // The Windows ascent and descent are preferred; both are stored as positive distances. The
        // fallback's descender is negative below the baseline, hence the change of sign.
        if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
            ascent = os2->usWinAscent;
            descent = os2->usWinDescent;
        } else {
            ascent = handle->ascender;
            descent = -handle->descender;
        }
        // The weighted average needs the blank and all of a to z; one missing letter would bring
        // in the missing-glyph width. Such fonts use the average from their OS/2 table or, failing
        // that, the width of the blank.
        bool allLetters = hasGlyph(U' ');
        for (char32_t c = U'a'; allLetters && c <= U'z'; ++c) {
            allLetters = hasGlyph(c);
        }
        if (allLetters) {
            double sum = blankWeight * advance(U' ');
            for (std::size_t i = 0; i < letterWeights.size(); ++i) {
                sum += letterWeights[i] * advance(U'a' + static_cast<char32_t>(i));
            }
            averageWidth = sum / 1000.0;
        } else if (os2 != nullptr && os2->xAvgCharWidth > 0) {
            averageWidth = os2->xAvgCharWidth;
        } else {
            averageWidth = advance(U' ');
        }
    }
};

Fonts::Fonts(std::filesystem::path fontDirectory)
    : fontDirectory_(std::move(fontDirectory)), library_(std::make_unique<Library>()) {}

// Defined here because the unique_ptr members need the complete Library and Face types to delete
// them.
Fonts::~Fonts() = default;

Fonts& Fonts::shared() {
    static Fonts fonts;
    return fonts;
}

std::filesystem::path Fonts::defaultFontDirectory() {
    return "/usr/share/fonts/truetype/liberation";
}

// Returns the cached face or loads it. The reference stays good while other faces are added, as
// the map holds pointers, but ends when removeFontFile erases the entry.
const Fonts::Face& Fonts::face(const std::filesystem::path& file) const {
    auto found = faces_.find(file);
    if (found != faces_.end()) {
        return *found->second;
    }
    if (!std::filesystem::is_regular_file(file)) {
        throw basic::Error(basic::err::FileNotFound);
    }
    auto loaded = std::make_unique<Face>();
    if (FT_New_Face(library_->handle, file.c_str(), 0, &loaded->handle) != 0) {
        // Keeps the destructor from closing a face that was never opened.
        loaded->handle = nullptr;
        throw basic::Error(basic::err::InvalidProcedureCall, "Not a font file: " + file.string());
    }
    loaded->readMetrics();
    return *faces_.emplace(file, std::move(loaded)).first->second;
}

std::string Fonts::addFontFile(const std::filesystem::path& file) {
    // Loading first means a missing or bad file throws before the list changes.
    const Face& loaded = face(file);
    added_.push_back({file, loaded.family});
    resolved_.clear();
    return loaded.family;
}

bool Fonts::removeFontFile(const std::filesystem::path& file) {
    auto found = std::find_if(added_.begin(), added_.end(),
                              [&](const AddedFile& added) { return added.file == file; });
    if (found == added_.end()) {
        return false;
    }
    added_.erase(found);
    // Cached answers may still name the removed file. Its face is dropped too, so a later use
    // opens the file again.
    resolved_.clear();
    faces_.erase(file);
    return true;
}

std::vector<std::filesystem::path> Fonts::addedFontFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& added : added_) {
        files.push_back(added.file);
    }
    return files;
}

ResolvedFont Fonts::resolve(const FontSpec& font) const {
    // Size is left out of the key because it does not affect the file: 8 and 10 points share one
    // entry.
    const ResolvedKey key{folded(font.name), font.bold, font.italic};
    auto found = resolved_.find(key);
    if (found == resolved_.end()) {
        found = resolved_.emplace(key, lookUp(font)).first;
    }
    return found->second;
}

ResolvedFont Fonts::lookUp(const FontSpec& font) const {
    const std::string key = folded(font.name);
    const AddedFile* best = nullptr;
    // A mismatch is at most 2, so the first file of the family is always taken; later ones must be
    // strictly better, and ties go to the earlier one.
    int bestMismatch = 3;
    for (const auto& added : added_) {
        if (folded(added.family) != key) {
            continue;
        }
        const Face& candidate = face(added.file);
        const int mismatch = (candidate.bold != font.bold) + (candidate.italic != font.italic);
        if (mismatch < bestMismatch) {
            best = &added;
            bestMismatch = mismatch;
        }
    }
    if (best != nullptr) {
        const Face& chosen = face(best->file);
        // Only a style that was asked for and is absent is synthesised. Bold wanted from a
        // regular-only family gives syntheticBold; a bold face chosen for a plain request stays
        // bold.
        return {best->file, chosen.family, font.bold && !chosen.bold,
                font.italic && !chosen.italic};
    }

    const InstalledFamily& family = installedFamily(font.name);
    const bool bold = font.bold || family.alwaysBold;
    auto fileFor = [&](bool b, bool i) {
        return fontDirectory_ /
               (std::string(family.fileStem) + "-" + std::string(styleSuffix(b, i)) + ".ttf");
    };
    std::filesystem::path file = fileFor(bold, font.italic);
    if (std::filesystem::is_regular_file(file)) {
        return {file, face(file).family, false, false};
    }
    // Without the styled file, the regular one is used and the renderer adds the styles, including
    // the bold of an always-bold family. If the regular file is missing too, face raises the
    // error.
    file = fileFor(false, false);
    return {file, face(file).family, bold, font.italic};
}

double Fonts::textWidth(const FontSpec& font, std::string_view text) const {
    const Face& chosen = face(resolve(font).file);
    double units = 0;
    for (char32_t code : decodeUtf8(text)) {
        units += chosen.advance(code);
    }
    // Font units become twips through the em: 4096 units at 10 points with 2048 units per em are
    // 4096 * 10 * 20 / 2048 = 400 twips.
    return units * roundPointSize(font.size) * TwipsPerPoint / chosen.unitsPerEm;
}

LineMetrics Fonts::lineMetrics(const FontSpec& font) const {
    const Face& chosen = face(resolve(font).file);
    const double twipsPerUnit = roundPointSize(font.size) * TwipsPerPoint / chosen.unitsPerEm;
    return {chosen.ascent * twipsPerUnit, chosen.descent * twipsPerUnit};
}

double Fonts::averageCharWidth(const FontSpec& font) const {
    const Face& chosen = face(resolve(font).file);
    return chosen.averageWidth * roundPointSize(font.size) * TwipsPerPoint / chosen.unitsPerEm;
}

}  // namespace tavora::draw
