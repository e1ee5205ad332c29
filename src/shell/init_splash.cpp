/*
 * Shows a picture that covers its whole borderless window. The picture is read on load and the
 * sound on unload, both below gProgramFolder, which must therefore be set before the window loads.
 */
#include "shell/init_splash.h"

#include "platform/ui/host.h"
#include "shell/c_window.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"

namespace tavora::shell {

InitSplash::InitSplash() : Form("InitSplash", ui::FormKind::TopLevel) {
    setCaption("Initializing");
    setBorderStyle(ui::FormBorder::None);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setBackColor(ui::colors::White);
    move(0, 0, 5865, 3630);
    imgSplash.move(0, 0, 5865, 3630);

    onLoad = [this] { Form_Load(); };
    // The cancel argument is ignored, so this handler never holds up the unload.
    onUnload = [this](bool&) { Form_Unload(); };
}

void InitSplash::Form_Load() {
    imgSplash.setPicture((gProgramFolder / "Graphics" / "Splash.png").string());
    setMousePointer(ui::MousePointer::Hourglass);
    Module1::subCenterForm(*this);
    CWindow().Center(*this);
}

void InitSplash::Form_Unload() {
    ui::host().playSound((gProgramFolder / "Sound" / "48.wav").string());
}

}  // namespace tavora::shell
