/*
 * Builds a fixed-size dialog that shows version and notice texts and can start the
 * system-information tool. The constructor lays out the controls and wires their events; the texts
 * are filled in when the form loads. The tool's button leads to StartSysInfo, which asks
 * GetKeyValue for a full program path, then for a folder, and shows a message when neither leads
 * to a started program.
 */
#include "shell/frm_about.h"

#include <filesystem>

#include "platform/sys/program_launcher.h"
#include "platform/ui/host.h"
#include "shell/c_window.h"
#include "shell/registry.h"

namespace tavora::shell {

namespace {

// Where the system keeps the system-information tool: its full path, or the
// folder that holds its program file.
constexpr std::string_view kToolPathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr std::string_view kToolPathValue = "PATH";
constexpr std::string_view kToolFolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr std::string_view kToolFolderValue = "MSINFO";
constexpr std::string_view kToolFile = "MSINFO32.EXE";

// Works from the highest byte down and drops each byte's leading zero, but always writes its low
// digit: 0x0102A0FF gives "&h12A0FF" and 0 gives "&h0000".
std::string numberText(std::uint32_t number) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "&h";
    for (int byte = 3; byte >= 0; --byte) {
        const unsigned value = (number >> (8 * byte)) & 0xFFu;
        if (value >= 0x10) {
            text += kHex[value >> 4];
        }
        text += kHex[value & 0x0F];
    }
    return text;
}

}  // namespace

frmAbout::frmAbout() : Form("frmAbout", ui::FormKind::TopLevel) {
    setBorderStyle(ui::FormBorder::FixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    move(0, 0, 5730, 3540);

    lblVersion.setFontSize(12);
    lblVersion.setFontBold(true);
    lblVersion.move(240, 240, 5200, 360);
    lblCompanyName.move(240, 720, 5200, 480);
    lblComment.move(240, 1200, 5200, 480);
    lblDisclaimer.move(240, 1740, 5200, 660);
    cmdSysInfo.setCaption("&System Info...");
    cmdSysInfo.setToolTipText("Click here for information about your computer system.");
    cmdSysInfo.move(2640, 2580, 1455, 375);
    cmdOK.setCaption("OK");
    cmdOK.setDefault(true);
    // As both default and cancel button, OK answers Enter as well as Esc.
    cmdOK.setCancel(true);
    cmdOK.setToolTipText("Click here to return to the previous screen.");
    cmdOK.move(4200, 2580, 1215, 375);

    onLoad = [this] { Form_Load(); };
    cmdOK.onClick = [this] { cmdOK_Click(); };
    cmdSysInfo.onClick = [this] { cmdSysInfo_Click(); };
}

void frmAbout::Form_Load() {
    setCaption(std::string("About ") + ui::ProgramTitle);
    lblVersion.setCaption("Tavora Pro Version 4.0.5");
    lblCompanyName.setCaption(
        "Tavora, the personal diet and nutrition manager for everyone who shares this computer.");
    lblComment.setCaption(
        "Each personal profile keeps its own targets, intake records, meal plans and progress.");
    lblDisclaimer.setCaption(
        "Tavora is not a substitute for medical advice.  Consult your physician or a registered "
        "dietitian before you begin any diet or exercise program.");
    // This form is TopLevel, so Center measures it against the screen, using the size that the
    // constructor's move gave it.
    CWindow().Center(*this);
}

void frmAbout::cmdOK_Click() {
    unload();
}

void frmAbout::cmdSysInfo_Click() {
    StartSysInfo();
}

void frmAbout::StartSysInfo() {
    try {
        std::string path;
        if (GetKeyValue(sys::RegistryRoot::Machine, kToolPathKey, kToolPathValue, path)) {
            // The folder key is tried only when this value is missing: an exception thrown here
            // goes straight to the handler below and ends in the message.
            sys::startProgram(path);
            return;
        }
        if (GetKeyValue(sys::RegistryRoot::Machine, kToolFolderKey, kToolFolderValue, path)) {
            const auto program = std::filesystem::path(path) / kToolFile;
            // The registry gives only a folder here, so the joined path is checked first; without
            // the file, control falls through to the message.
            if (std::filesystem::exists(program)) {
                sys::startProgram(program);
                return;
            }
        }
    } catch (const std::exception&) {
        // Any failure on the way means the tool is not there for us.
    }
    // Reached when both values are missing, when the folder lacks the program file, or after an
    // exception; a successful start has already returned.
    ui::msgBox("System Information Is Unavailable At This Time", ui::Buttons::OK);
}

bool frmAbout::GetKeyValue(sys::RegistryRoot root, std::string_view keyName,
                           std::string_view valueName, std::string& keyValue) {
    // Cleared first so that a false result never leaves the caller's earlier text in place;
    // StartSysInfo passes the same string to both lookups.
    keyValue.clear();
    const auto value = registryStore().value(root, keyName, valueName);
    if (!value) {
        return false;
    }
    if (value->type == sys::RegistryValue::Type::Number) {
        keyValue = numberText(value->number);
    } else {
        keyValue = value->text;
        // Registry texts may be stored with their closing NUL, which would otherwise become part
        // of the path that StartSysInfo builds. One NUL at most is removed.
        if (!keyValue.empty() && keyValue.back() == '\0') {
            keyValue.pop_back();
        }
    }
    return true;
}

}  // namespace tavora::shell
