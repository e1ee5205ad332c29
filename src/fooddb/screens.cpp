#include "fooddb/screens.h"

#include "fooddb/frm_food_qbf.h"
#include "platform/ui/forms.h"
#include "shell/screen_openers.h"

namespace tavora::fooddb {

void addScreens(shell::ScreenOpeners& openers) {
    openers.add("frmFood_QBF", []() -> ui::Form& { return ui::forms().get<frmFood_QBF>(); });
}

}  // namespace tavora::fooddb
