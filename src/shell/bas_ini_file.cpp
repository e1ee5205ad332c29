/*
 * Reads and writes single settings through a section and a file name held in shared globals.
 * readKey and writeKey set both globals and then call the matching accessor, so a later direct
 * call to GetIniString or f_WriteIniString works on whichever section was named last.
 */
#include "shell/bas_ini_file.h"

#include "platform/basic/text.h"
#include "platform/sys/settings_file.h"
#include "platform/ui/host.h"
#include "shell/shared_state.h"

namespace tavora::shell::basIniFile {

void subSetIniSection(std::string_view section, std::string_view iniFile) {
    gIniSection = basic::trim(section);
    gIniFile = basic::trim(iniFile);
    gIniSectionSet = true;
}

std::string GetIniString(std::string_view key, std::string_view defaultValue) {
    if (!gIniSectionSet) {
        subIniNotRegistered();
        return {};
    }
    return sys::SettingsFile(gIniFile).read(gIniSection, key, defaultValue);
}

std::int16_t f_WriteIniString(std::string_view key, std::string_view value) {
    if (!gIniSectionSet) {
        subIniNotRegistered();
        return 0;
    }
    try {
        sys::SettingsFile(gIniFile).write(gIniSection, key, value);
        return 1;
    } catch (const std::exception&) {
        // A failed write shows no box: the 0 is the only sign, so a caller that must know has to
        // test it.
        return 0;
    }
}

void subIniNotRegistered() {
    ui::msgBox("[Section] and FileName Not Registered in Private.Ini!", ui::Buttons::OK,
               ui::Icon::Critical, "IniFile Logic Error");
}

std::string readKey(std::string_view section, std::string_view key, std::string_view defaultValue) {
    // This replaces the current section for later direct calls too; nothing restores the earlier
    // one.
    subSetIniSection(section, gIniPath.string());
    return GetIniString(key, defaultValue);
}

std::int16_t writeKey(std::string_view section, std::string_view key, std::string_view value) {
    subSetIniSection(section, gIniPath.string());
    return f_WriteIniString(key, value);
}

}  // namespace tavora::shell::basIniFile
