#pragma once

#include "mainwindow/main_routines.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/draw/printer.h"
#include "platform/ui/host.h"
#include "shell/page_frame.h"
#include "shell/shared_state.h"

namespace tavora::nutrients::testing {

// What File > Print/Reports > "Selected Food Comparison" does with a list
// that has rows: the framed first page "Fair Compare", the registered
// routine "Module9.subDisplayCompare", the end of the document.
inline void printFramedComparison() {
    auto& printer = ui::host().printer();
    printer.setDocumentTitle("Fair Compare");
    shell::Module6::subPrinterBoilerplate(printer.page(), "Fair Compare", shell::gUserName,
                                          basic::shortDate(basic::today()));
    mainwindow::mainRoutines().run("Module9.subDisplayCompare");
    printer.endDoc();
}

}  // namespace tavora::nutrients::testing
