#pragma once

#include <string>
#include <string_view>

#include "platform/sys/registry_store.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"

namespace tavora::shell {

// The About box: the program's version and notice, and a button that starts
// the system-information tool when the registry names one.
class frmAbout : public ui::Form {
  public:
    frmAbout();

    ui::Label& lblTitle = add<ui::Label>("lblTitle");
    ui::Label& lblVersion = add<ui::Label>("lblVersion");
    ui::Label& lblCompanyName = add<ui::Label>("lblCompanyName");
    ui::Label& lblComment = add<ui::Label>("lblComment");
    ui::Label& lblDisclaimer = add<ui::Label>("lblDisclaimer");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdSysInfo = add<ui::CommandButton>("cmdSysInfo");

    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();

    // Starts the system-information tool, or says it is unavailable.
    void StartSysInfo();
    // Reads a value of the registry store: a text as it is (without a
    // closing NUL), a 32-bit number as "&h" and its bytes in hexadecimal,
    // the last byte first, each without a leading zero.  False with an empty
    // text when the key or the value is missing.
    static bool GetKeyValue(sys::RegistryRoot root, std::string_view keyName,
                            std::string_view valueName, std::string& keyValue);
};

}  // namespace tavora::shell
