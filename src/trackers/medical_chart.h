#pragma once

#include "platform/db/recordset.h"
#include "platform/draw/chart.h"
#include "platform/draw/printer.h"
#include "trackers/medical_store.h"

namespace tavora::trackers {

// One data set per value column of the statistic (legend: the column's
// name) and one point per reading, labelled with its Date.  A period without
// readings leaves one point that is not drawn.
void fillMedicalChart(draw::Chart& chart, db::Recordset& readings,
                      const MedicalStatistic& statistic);

// The limit line of a UOM value: rounded to one decimal place.
double limitLineValue(double reference);

// Prints the chart of the open medical tracker on the page in progress: the
// page scaled to 8500 by 11000 units and the chart from (250, 1000).
void printMedicalChart(draw::Printer& printer);

}  // namespace tavora::trackers
