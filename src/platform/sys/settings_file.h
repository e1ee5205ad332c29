#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavora::sys {

// A settings file of the classic private-profile form: 8-bit text, a line
// "[Section]" opens a section, each following line "Key=Value" holds one key;
// lines starting with ";" are comments.  Section and key names are matched
// without regard to letter case (ASCII letters), with the blanks around them
// ignored; the first matching section and the first matching key in it count.
// CRLF and LF line ends are both read.
//
// Every call reads the file afresh, so the object holds nothing but the path.
class SettingsFile {
  public:
    // The buffer callers read values into: a value comes back with at most
    // kReadBufferSize - 1 characters.
    static constexpr std::size_t kReadBufferSize = 255;

    explicit SettingsFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    // The value of the key, blanks around it removed and one pair of enclosing
    // quotes ("..." or '...') dropped; nullopt when the file (or an unreadable
    // file), the section or the key is missing.  Not cut to any length.
    std::optional<std::string> find(std::string_view section, std::string_view key) const;

    // The value of the key, or defaultValue when it is missing, cut to
    // bufferSize - 1 characters (so at most 254 with the usual buffer).
    std::string read(std::string_view section, std::string_view key, std::string_view defaultValue,
                     std::size_t bufferSize = kReadBufferSize) const;

    // Sets the key to value: replaces the value of an existing key, adds the
    // key at the end of its section, or adds the section with the key at the
    // end of the file, creating the file in an existing folder.  Every other
    // line, comment and their order stay as they were; new lines take the line
    // end the file already uses (CRLF for a new file).  The file is replaced
    // whole through a temporary file, so a failed write leaves it untouched.
    // Throws tavora::basic::Error: 5 for a section name that holds "]" or a
    // line break, a key that is empty, starts with "[" or ";", or holds "=" or
    // a line break, or a value with a line break; 76 when the folder does not
    // exist; 70 when the file is read-only; 75 for any other failure.
    void write(std::string_view section, std::string_view key, std::string_view value);

  private:
    std::filesystem::path path_;
};

// Replaces the contents of the file at path (creating it in its existing
// folder) by writing a temporary file in the same folder and renaming it into
// place; a symbolic link is followed and the file it names is replaced.  An
// existing file keeps its permissions.  Throws tavora::basic::Error 76, 70 or
// 75 as SettingsFile::write.
void replaceFileContents(const std::filesystem::path& path, std::string_view contents);

}  // namespace tavora::sys
