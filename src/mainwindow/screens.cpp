/*
 * Fills the table of screen openers, so that other code can open a form by its name without
 * knowing its class. Each entry pairs a name with a function that fetches the form from
 * ui::forms(). That function runs only when the opener is called, so registering a screen does not
 * fetch it.
 */
#include "mainwindow/screens.h"

#include <string>

#include "glycemic/frm_gi_foods.h"
#include "glycemic/frm_glycemic_worksheet.h"
#include "glycemic/frm_high_gi_recovery_list.h"
#include "glycemic/gi_group_forms.h"
#include "glycemic/gi_group_menus.h"
#include "mainwindow/frm_zlt_main.h"
#include "platform/ui/forms.h"
#include "shell/frm_get_password.h"
#include "shell/frm_get_profile.h"
#include "shell/screen_openers.h"

namespace tavora::mainwindow {

namespace {

template <class F>
void addScreen(shell::ScreenOpeners& openers, std::string name) {
    // The explicit return type matters: without it the lambda would return by value instead of
    // giving a reference to the form itself.
    openers.add(std::move(name), []() -> ui::Form& { return ui::forms().get<F>(); });
}

}  // namespace

// A name here must match the text that callers pass to shell::screens(), letter for letter; the
// compiler cannot check that it fits the class beside it.
void addScreens(shell::ScreenOpeners& openers) {
    openers.add("frmZLTMain", []() -> ui::Form& { return ui::forms().get<frmZLTMain>(); });
    openers.add("frmGetProfile",
                []() -> ui::Form& { return ui::forms().get<shell::frmGetProfile>(); });
    openers.add("frmGetPassword",
                []() -> ui::Form& { return ui::forms().get<shell::frmGetPassword>(); });
    addScreen<glycemic::frmAcceptableGI>(openers, "frmAcceptableGI");
    addScreen<glycemic::frmUnacceptableGI>(openers, "frmUnacceptableGI");
    addScreen<glycemic::frmAcceptableA_F>(openers, "frmAcceptableA_F");
    addScreen<glycemic::frmAcceptableG_M>(openers, "frmAcceptableG_M");
    addScreen<glycemic::frmAcceptableN_T>(openers, "frmAcceptableN_T");
    addScreen<glycemic::frmAcceptableU_Z>(openers, "frmAcceptableU_Z");
    addScreen<glycemic::frmUnacceptableA_F>(openers, "frmUnacceptableA_F");
    addScreen<glycemic::frmUnacceptableG_M>(openers, "frmUnacceptableG_M");
    addScreen<glycemic::frmUnacceptableN_T>(openers, "frmUnacceptableN_T");
    addScreen<glycemic::frmUnacceptableU_Z>(openers, "frmUnacceptableU_Z");
    addScreen<glycemic::frmGIFoods>(openers, "frmGIFoods");
    addScreen<glycemic::frmGlycemicWorksheet>(openers, "frmGlycemicWorksheet");
    addScreen<glycemic::frmHighGIRecoveryList>(openers, "frmHighGIRecoveryList");
}

}  // namespace tavora::mainwindow
