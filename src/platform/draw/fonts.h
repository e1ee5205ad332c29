#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/draw/font.h"

namespace tavora::draw {

// The file a font is drawn from, and what the renderer must add itself
// because the family has no such face (bold or italic made from the
// regular face).
struct ResolvedFont {
    std::filesystem::path file;
    std::string family;  // family name inside the file
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// Vertical metrics of a font at its size, in twips.
struct LineMetrics {
    double ascent = 0;
    double descent = 0;
    double height() const { return ascent + descent; }
};

// The fonts the program draws with: the installed families the screens ask
// for by their usual names ("Arial" is drawn with Liberation Sans) and the
// font files added for the run (the bar fonts).  Measures text with FreeType
// on the same files the renderers draw, so widths agree everywhere.
// Advances are the fonts' own, unhinted and without kerning.
class Fonts {
  public:
    // fontDirectory holds the Liberation families.
    explicit Fonts(std::filesystem::path fontDirectory = defaultFontDirectory());
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The instance the program's canvases share.
    static Fonts& shared();
    static std::filesystem::path defaultFontDirectory();

    // Adds a font file for the run under the family name it carries and
    // returns that name.  Raises error 53 when the file is missing and
    // error 5 when it is not a font.  A family added this way is found
    // before the installed ones.
    std::string addFontFile(const std::filesystem::path& file);
    // Removes a file added for the run; false when it was not added.
    bool removeFontFile(const std::filesystem::path& file);
    // The files added for the run, in the order they were added.
    std::vector<std::filesystem::path> addedFontFiles() const;

    ResolvedFont resolve(const FontSpec& font) const;

    // Width of text (UTF-8) in twips.
    double textWidth(const FontSpec& font, std::string_view text) const;
    LineMetrics lineMetrics(const FontSpec& font) const;
    // The average character width in twips that print columns are counted
    // in: the weighted average of the lower-case letters and the blank.
    double averageCharWidth(const FontSpec& font) const;

  private:
    struct Face;
    const Face& face(const std::filesystem::path& file) const;
    ResolvedFont lookUp(const FontSpec& font) const;

    struct AddedFile {
        std::filesystem::path file;
        std::string family;
    };

    std::filesystem::path fontDirectory_;
    std::vector<AddedFile> added_;
    // The faces go before the library they were opened with.
    struct Library;
    std::unique_ptr<Library> library_;
    mutable std::map<std::filesystem::path, std::unique_ptr<Face>> faces_;
    // Fonts already resolved, by folded name, bold and italic; emptied
    // whenever the added files change.
    using ResolvedKey = std::tuple<std::string, bool, bool>;
    mutable std::map<ResolvedKey, ResolvedFont> resolved_;
};

}  // namespace tavora::draw
