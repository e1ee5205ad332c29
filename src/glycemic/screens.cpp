/*
 * Registers the glycemic screens by name, so that other code can open one without knowing its
 * type. Each entry pairs a name with a function that fetches the form from the shared form
 * collection.
 */
#include "glycemic/screens.h"

#include <string>

#include "glycemic/frm_gi_foods.h"
#include "glycemic/frm_glycemic_worksheet.h"
#include "glycemic/frm_high_gi_recovery_list.h"
#include "glycemic/gi_group_forms.h"
#include "glycemic/gi_group_menus.h"
#include "platform/ui/forms.h"
#include "shell/screen_openers.h"

namespace tavora::glycemic {

namespace {

// The form type is part of the lambda's own type, so nothing is captured. The form is requested
// when the opener is called, not during registration, and is returned by reference because the
// collection keeps it.
template <class F>
void addScreen(shell::ScreenOpeners& openers, std::string name) {
    openers.add(std::move(name), []() -> ui::Form& { return ui::forms().get<F>(); });
}

}  // namespace

void addScreens(shell::ScreenOpeners& openers) {
    // The name is typed out beside each type; nothing checks that the two agree, so change them
    // together.
    addScreen<frmAcceptableGI>(openers, "frmAcceptableGI");
    addScreen<frmUnacceptableGI>(openers, "frmUnacceptableGI");
    addScreen<frmAcceptableA_F>(openers, "frmAcceptableA_F");
    addScreen<frmAcceptableG_M>(openers, "frmAcceptableG_M");
    addScreen<frmAcceptableN_T>(openers, "frmAcceptableN_T");
    addScreen<frmAcceptableU_Z>(openers, "frmAcceptableU_Z");
    addScreen<frmUnacceptableA_F>(openers, "frmUnacceptableA_F");
    addScreen<frmUnacceptableG_M>(openers, "frmUnacceptableG_M");
    addScreen<frmUnacceptableN_T>(openers, "frmUnacceptableN_T");
    addScreen<frmUnacceptableU_Z>(openers, "frmUnacceptableU_Z");
    addScreen<frmGIFoods>(openers, "frmGIFoods");
    addScreen<frmGlycemicWorksheet>(openers, "frmGlycemicWorksheet");
    addScreen<frmHighGIRecoveryList>(openers, "frmHighGIRecoveryList");
}

}  // namespace tavora::glycemic
