/*
 * Builds the full path of a button's picture from the program folder, which must be set before the
 * call.
 */
#include "webaccount/button_pictures.h"

#include "shell/shared_state.h"

namespace tavora::webaccount {

std::string buttonPicture(ButtonPicture picture) {
    // Any value other than Accept and Cancel gets the Done picture.
    const char* file = picture == ButtonPicture::Accept   ? "WebAccept.png"
                       : picture == ButtonPicture::Cancel ? "WebCancel.png"
                                                          : "WebDone.png";
    return (shell::gProgramFolder / "Graphics" / file).string();
}

}  // namespace tavora::webaccount
