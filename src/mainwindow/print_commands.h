#pragma once

namespace tavora::mainwindow {

class frmZLTMain;

// The printing routines of the screens that own the reports, registered by
// them (main_routines.h).  The food-list printing of the travel list is
// kBarListPrinter.
namespace printRoutines {
// Sums the current recipe's nutrients for one helping into the nutrient table.
inline constexpr const char* kNutSumRecipe = "frmRecipe.subNutSumRec";
// Prints the current recipe below the page frame.
inline constexpr const char* kPrintRecipe = "Module7.subPrintRecipe";
// Prints the saved comparison foods with their bars below the page frame.
inline constexpr const char* kDisplayCompare = "Module9.subDisplayCompare";
// Prints the shopping list on its own framed page and ends the document.
inline constexpr const char* kPrintShoppingList = "frmShoppingList.cmdPrintList";
// Prints a chart on the page in progress: argument 0 the progress graph of
// frmGraphPic, 1 the chart of frmMedCheck.  It sets gPrintError to 0 first
// and to 2 after a failure, which it reports itself.
inline constexpr const char* kPrintGraph = "Module8.subPrintGraph";
// Prints the table of the medical readings shown, with its own frames.
inline constexpr const char* kPrintMedReport = "frmMedCheck.subPrintMedReport";
// Prints the progress-checker entry shown (argument: the page) below the
// frame and ends the document.
inline constexpr const char* kPrintJournalEntry = "frmViewJournal.subPrintJournal";
// Prints the "User Profile" report, framed, and ends the document.
inline constexpr const char* kPrintUserProfile = "EditProfile.subPrintUserProfile";
// Prints the journal text through the journal's own print dialog.
inline constexpr const char* kPrintDiary = "frmDiary.subPrintDairy";
}  // namespace printRoutines

// File > Print/Reports, Print Progress Graph, Print Journal/Notes, Print
// Setup, and the report items of the Tools and Window menus.
void bindPrintCommands(frmZLTMain& mainWindow);

}  // namespace tavora::mainwindow
