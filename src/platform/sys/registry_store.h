#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavora::sys {

// The store that stands in for the system registry: named values under a root
// and a key path ("Software\Larkwell Inc.\Larkwell\4.0.0.0"), kept in the
// text file "registry.ini" of the configuration folder.  Each key is a section
// "[HKEY_LOCAL_MACHINE\<key path>]" and each value a line "<name>=text:<text>"
// or "<name>=number:<decimal>", where "%", "=", "]", control characters and
// blanks at either end of a name or text are written as %XX and the empty
// (default) value name as "@".  Key paths and value names are matched without
// regard to letter case; "\" at either end of a key path and doubled "\" do
// not count.

enum class RegistryRoot { Machine, User };

struct RegistryValue {
    enum class Type { Text, Number };
    Type type = Type::Text;
    std::string text;          // for Text
    std::uint32_t number = 0;  // for Number, a 32-bit value

    static RegistryValue ofText(std::string text) { return {Type::Text, std::move(text), 0}; }
    static RegistryValue ofNumber(std::uint32_t number) { return {Type::Number, {}, number}; }
    bool operator==(const RegistryValue&) const = default;
};

class RegistryStore {
  public:
    // A store in the given folder (the file need not exist yet).
    explicit RegistryStore(std::filesystem::path folder);

    // $XDG_CONFIG_HOME/tavora, or ~/.config/tavora when that is not set.
    static std::filesystem::path defaultFolder();

    const std::filesystem::path& file() const { return file_; }

    // The value, or nullopt when the store, the key or the value is missing
    // (or the stored line cannot be read as a value).
    std::optional<RegistryValue> value(RegistryRoot root, std::string_view keyPath,
                                       std::string_view name) const;

    // The text of a text value; defaultValue when it is missing or not text.
    std::string readText(RegistryRoot root, std::string_view keyPath, std::string_view name,
                         std::string_view defaultValue) const;

    // Sets the value, creating the folder, the file and the key as needed.
    // Throws tavora::basic::Error as SettingsFile::write does.
    void write(RegistryRoot root, std::string_view keyPath, std::string_view name,
               const RegistryValue& value);

  private:
    std::filesystem::path file_;
};

}  // namespace tavora::sys
