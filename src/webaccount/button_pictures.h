#pragma once

#include <string>

namespace tavora::webaccount {

enum class ButtonPicture { Accept, Cancel, Done };

// The picture file of a picture button of the web-account windows, in the
// program folder's Graphics/.
std::string buttonPicture(ButtonPicture picture);

}  // namespace tavora::webaccount
