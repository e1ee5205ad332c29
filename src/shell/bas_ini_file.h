#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavora::shell::basIniFile {

// The current section and file of every read and write (without
// surrounding blanks), and whether a section was ever named.
inline std::string gIniSection;
inline std::string gIniFile;
inline bool gIniSectionSet = false;

void subSetIniSection(std::string_view section, std::string_view iniFile);
// The key's value in the current section (at most 254 characters), or the
// default when the file, section or key is missing.  Before any section was
// named: the "not registered" box and "".
std::string GetIniString(std::string_view key, std::string_view defaultValue);
// Writes the key into the current section (file and section made when
// missing); non-zero on success, 0 on failure.  Before any section was
// named: the "not registered" box and 0.
std::int16_t f_WriteIniString(std::string_view key, std::string_view value);
void subIniNotRegistered();

// Names the section of gIniPath, then reads or writes one key: the calling
// order every caller follows.
std::string readKey(std::string_view section, std::string_view key,
                    std::string_view defaultValue = {});
std::int16_t writeKey(std::string_view section, std::string_view key, std::string_view value);

}  // namespace tavora::shell::basIniFile
