/*
 * Keeps registry-like values as lines of a settings file. A lookup and a write both turn the root
 * and key path into a section name and the value name into a key, with the same escaping, so that
 * a stored value is found again. The line's prefix tells text from number, and only text is
 * unescaped after it. A SettingsFile is made afresh for each call; the store itself holds nothing
 * but the file's path.
 */
#include "platform/sys/registry_store.h"

#include <charconv>
#include <cstdlib>

#include "platform/basic/error.h"
#include "platform/basic/text.h"
#include "platform/sys/settings_file.h"

namespace tavora::sys {

namespace {

constexpr std::string_view kFileName = "registry.ini";
constexpr std::string_view kTextPrefix = "text:";
constexpr std::string_view kNumberPrefix = "number:";

// Writes "%", the given special characters, control characters and blanks at
// either end as %XX, so that any text fits on one line of the file unchanged.
std::string escape(std::string_view text, std::string_view special) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // A single character is at both ends, so a text of one blank becomes %20.
        bool atEnd = i == 0 || i + 1 == text.size();
        if (c < 0x20 || c == 0x7F || c == '%' ||
            special.find(static_cast<char>(c)) != std::string_view::npos ||
            (atEnd && (c == ' ' || c == '\t'))) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Reverses escape(): "%5D" gives "]". The result is nullopt when a "%" is not followed by two
// hexadecimal digits, as in "50%" or "%4G".
std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (ec != std::errc() || end != text.data() + i + 3) {
            return std::nullopt;
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// Empty parts are dropped, so "\Software\\A]B\" under the user root gives
// "HKEY_CURRENT_USER\Software\A%5DB".
std::string sectionOf(RegistryRoot root, std::string_view keyPath) {
    std::string section =
        root == RegistryRoot::Machine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
    for (const std::string& part : basic::split(keyPath, "\\")) {
        if (!part.empty()) {
            section += '\\';
            section += escape(part, "]");
        }
    }
    return section;
}

// The empty name is stored as "@", so a value really named "@" is written "%40" to stay distinct
// from it.
std::string keyOf(std::string_view name) {
    if (name.empty()) {
        return "@";
    }
    return name == "@" ? "%40" : escape(name, "=[;");
}

}  // namespace

RegistryStore::RegistryStore(std::filesystem::path folder) : file_(std::move(folder) / kFileName) {}

std::filesystem::path RegistryStore::defaultFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME counts as unset; without HOME the path starts at the current
    // directory.
    if (config != nullptr && *config != '\0') {
        return std::filesystem::path(config) / "tavora";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".config" / "tavora";
}

std::optional<RegistryValue> RegistryStore::value(RegistryRoot root, std::string_view keyPath,
                                                  std::string_view name) const {
    auto stored = SettingsFile(file_).find(sectionOf(root, keyPath), keyOf(name));
    if (!stored) {
        return std::nullopt;
    }
    std::string_view line = *stored;
    if (line.starts_with(kTextPrefix)) {
        auto text = unescape(line.substr(kTextPrefix.size()));
        return text ? std::optional(RegistryValue::ofText(std::move(*text))) : std::nullopt;
    }
    if (line.starts_with(kNumberPrefix)) {
        std::string_view digits = line.substr(kNumberPrefix.size());
        std::uint32_t number = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The whole rest must be a decimal number that fits 32 bits: "number:12x", "number:" and
        // "number:4294967296" read as no value.
        if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty()) {
            return RegistryValue::ofNumber(number);
        }
    }
    return std::nullopt;
}

std::string RegistryStore::readText(RegistryRoot root, std::string_view keyPath,
                                    std::string_view name, std::string_view defaultValue) const {
    auto stored = value(root, keyPath, name);
    // A number is not turned into text; it yields the default too.
    if (!stored || stored->type != RegistryValue::Type::Text) {
        return std::string(defaultValue);
    }
    return stored->text;
}

void RegistryStore::write(RegistryRoot root, std::string_view keyPath, std::string_view name,
                          const RegistryValue& value) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);  // a failure shows in the write
    // The prefix is added after escaping and is itself never escaped, so value() can test for it
    // first.
    std::string line = value.type == RegistryValue::Type::Text
                           ? std::string(kTextPrefix) + escape(value.text, "")
                           : std::string(kNumberPrefix) + std::to_string(value.number);
    SettingsFile(file_).write(sectionOf(root, keyPath), keyOf(name), line);
}

}  // namespace tavora::sys
