#pragma once

#include "platform/ui/form.h"
#include "platform/ui/images.h"

namespace tavora::shell {

// The borderless splash window shown while the program starts; closing it
// plays the start-up sound.
class InitSplash : public ui::Form {
  public:
    InitSplash();

    ui::Image& imgSplash = add<ui::Image>("imgSplash");

    void Form_Load();
    void Form_Unload();
};

}  // namespace tavora::shell
