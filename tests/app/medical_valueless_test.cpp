// A new reading without a value in the medical grid, in the whole program on
// the Qt front end: it waits while the person opens the statistic list, and
// goes, with its one line, when another statistic is chosen there.
#include <QComboBox>

#include "medical_keys_fixture.h"

namespace tavora {
namespace {

using medicalkeys::MedicalKeysFixture;

constexpr const char* kFirstShown = "Blood Pressure";

// A new reading without a value waits while the person opens the statistic
// list; choosing another statistic there drops it, with its one line.
class MedicalValuelessTest : public MedicalKeysFixture {};

TEST_F(MedicalValuelessTest, AReadingWithoutAValueGoesWithAnotherStatisticAndItsLine) {
    auto& tracker = openTracker(kFirstShown);
    startReading(tracker);
    auto& grid = tracker.SSDBGrid1;
    const int row = grid.rowCount() - 1;
    const std::string line = "The reading of " + grid.cellText(row, grid.columnNamed("Date")) +
                             " " + grid.cellText(row, grid.columnNamed("Time")) +
                             " had no value and was not stored.";
    auto* list = widgetOf<QComboBox>(tracker.Combo1);
    QTest::mouseClick(list, Qt::LeftButton, {}, list->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }, 30000))
        << "the drop-down opens";
    EXPECT_EQ(boxes, std::vector<std::string>{});

    qt::testing::typeKeys("{Down}{Return}", list->view());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tracker.shownStatistic() != kFirstShown; }, 30000));
    QApplication::processEvents();

    EXPECT_EQ(boxes, std::vector<std::string>{line});
    EXPECT_EQ(stored(kFirstShown), "");
    EXPECT_EQ(grid.rowCount(), 0);
}

}  // namespace
}  // namespace tavora
