#pragma once

namespace tavora::intake {

class frmFood;

// After rows of the day changed: the day's totals and bars, the grid and
// the recorder, each step reported on its own failure by the caller's rule.
// After rows of the open plan changed: the plan's totals and bars instead.
void refreshDay(frmFood& screen);
void refreshPlan(frmFood& screen);

}  // namespace tavora::intake
