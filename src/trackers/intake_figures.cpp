/*
 * Keeps the program's one shared IntakeFigures, created on the first call.
 */
#include "trackers/intake_figures.h"

namespace tavora::trackers {

IntakeFigures& intakeFigures() {
    static IntakeFigures figures;
    return figures;
}

}  // namespace tavora::trackers
