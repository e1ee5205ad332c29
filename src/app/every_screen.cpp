/*
 * Passes one table of screen openers through the addScreens function of the main window and then
 * of each subsystem, one call after another on the same table. main calls this once, before the
 * start-up sequence begins, so the openers are registered by then.
 */
#include "app/every_screen.h"

#include "fooddb/screens.h"
#include "glycemic/screens.h"
#include "intake/screens.h"
#include "mainwindow/screens.h"
#include "nutrients/screens.h"
#include "profileeditor/screens.h"
#include "profiles/screens.h"
#include "progress/screens.h"
#include "recipes/screens.h"
#include "reports/screens.h"
#include "trackers/screens.h"
#include "webaccount/screens.h"

namespace tavora::app {

void addEveryScreen(shell::ScreenOpeners& openers) {
    mainwindow::addScreens(openers);
    nutrients::addScreens(openers);
    profiles::addScreens(openers);
    intake::addScreens(openers);
    fooddb::addScreens(openers);
    recipes::addScreens(openers);
    reports::addScreens(openers);
    profileeditor::addScreens(openers);
    trackers::addScreens(openers);
    progress::addScreens(openers);
    glycemic::addScreens(openers);
    webaccount::addScreens(openers);
}

}  // namespace tavora::app
