/*
 * Checks the JSON file in which GeometryMap describes the windows on screen: their controls,
 * texts, rows and screen rectangles. Each test shows a form or starts the map, then polls the file
 * until it holds what the test waits for, because writing happens later, while the event loop
 * runs. Expected rectangles are taken from the live Qt widgets, so they hold wherever the window
 * was placed. A control that cannot be seen is expected to be absent from the file, not marked as
 * hidden.
 */
#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/db/database.h"
#include "platform/qt/convert.h"
#include "platform/qt/front_end.h"
#include "platform/qt/geometry_map.h"
#include "platform/ui/ui.h"
#include "qt_test_support.h"
#include "support/process_folder.h"

namespace tavora::qt {
namespace {

// Its length of six is checked below, so a change here needs the same change there.
constexpr const char* kSecret = "Tulip7";

// Two pages stacked on one another, as a wizard holds them, and the kinds of
// control a test reads: text, a password, a list, a check box in an array.
class frmMapped : public ui::Form {
  public:
    frmMapped() : Form("frmMapped", ui::FormKind::Dialog) {
        setCaption("Mapped");
        move(0, 0, 6000, 4000);
        // Both pages get the same rectangle, so whichever is in front covers the other completely.
        for (auto* page : {&pctBack, &pctFront}) {
            page->move(0, 0, 6000, 3600);
        }
        txtHidden.move(120, 120, 2000, 315);
        txtHidden.setText("under the front page");
        txtName.move(120, 120, 2000, 315);
        txtName.setText("Alice");
        txtSecret.move(120, 600, 2000, 315);
        txtSecret.setPasswordChar("*");
        txtSecret.setText(kSecret);
        cboFoods.move(120, 1080, 3000, 315);
        cboFoods.addItem("Apples, raw, with skin");
        cboFoods.addItem("Bananas, raw");
        chkPick.add(1).move(120, 1560, 2000, 315);
        chkPick[1].setCaption("Pick me");
        lblGone.move(120, 2040, 2000, 315);
        lblGone.setVisible(false);
        // Puts this page on top, which is what hides txtHidden at the start.
        pctFront.zOrder();
    }
    // Members are built in the order they are declared, so the pages must stay above the controls
    // that take them as parents.
    ui::PictureBox& pctBack = add<ui::PictureBox>("pctBack");
    ui::PictureBox& pctFront = add<ui::PictureBox>("pctFront");
    ui::TextBox& txtHidden = add<ui::TextBox>("txtHidden", &pctBack);
    ui::TextBox& txtName = add<ui::TextBox>("txtName", &pctFront);
    ui::TextBox& txtSecret = add<ui::TextBox>("txtSecret", &pctFront);
    ui::ComboBox& cboFoods = add<ui::ComboBox>("cboFoods", &pctFront);
    ui::ControlArray<ui::CheckBox>& chkPick = addArray<ui::CheckBox>("chkPick", &pctFront);
    ui::Label& lblGone = add<ui::Label>("lblGone", &pctFront);
};

class GeometryMapTest : public testing::FrontEndTest {
  protected:
    // The map once `ready` holds for it (the file is rewritten shortly after
    // the screen changes).
    QJsonObject mapOnceReady(const std::function<bool(const QJsonObject&)>& ready) {
        // Holds the latest reading. If the wait runs out, the test is marked failed with that
        // content printed, yet the map is still returned, so callers must cope with an incomplete
        // one.
        QJsonObject map;
        const bool seen = QTest::qWaitFor(
            [&] {
                map = read();
                return ready(map);
            },
            60000);
        EXPECT_TRUE(seen) << QJsonDocument(map).toJson().toStdString();
        return map;
    }

    QJsonObject read() const {
        QFile file(toQString(path.string()));
        // No file yet counts as an empty map, and so does text that does not parse, such as a
        // half-written file. The poll then simply tries again.
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        // Keeps the exact bytes of the last reading, so a test can search the whole file and not
        // just the fields it knows. It is mutable because read is const.
        raw = file.readAll();
        return QJsonDocument::fromJson(raw).object();
    }

    // Finds a control by form and name, where an array element is named with its index, as in
    // chkPick(1). An empty object means it is not in the map, and a map without windows gives the
    // same answer.
    static QJsonObject control(const QJsonObject& map, const QString& form, const QString& name) {
        for (const auto& window : map["windows"].toArray()) {
            if (window.toObject()["form"] != form) {
                continue;
            }
            for (const auto& entry : window.toObject()["controls"].toArray()) {
                if (entry.toObject()["name"] == name) {
                    return entry.toObject();
                }
            }
        }
        return {};
    }

    std::filesystem::path path = testsupport::scratchFolder("geometry") / "map.json";
    mutable QByteArray raw;
};

TEST_F(GeometryMapTest, NamesWhatTheScreenShowsWhereItIsAndNeverAPassword) {
    GeometryMap geometry(frontEnd.renderer(), toQString(path.string()));
    auto& form = ui::forms().get<frmMapped>();
    form.show();

    const auto map = mapOnceReady(
        [](const QJsonObject& m) { return !control(m, "frmMapped", "txtName").isEmpty(); });
    const auto window = map["windows"].toArray().first().toObject();
    EXPECT_EQ(window["form"], "frmMapped");
    EXPECT_EQ(window["title"], "Mapped");

    const auto name = control(map, "frmMapped", "txtName");
    EXPECT_EQ(name["text"], "Alice");
    QWidget* nameBox = widgetOf<QWidget>(form.txtName);
    ASSERT_NE(nameBox, nullptr);
    // Rectangles in the map are left, top, width and height in global screen coordinates, so the
    // widget's own corner has to be converted.
    const QPoint corner = nameBox->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(name["rect"].toArray(),
              (QJsonArray{corner.x(), corner.y(), nameBox->width(), nameBox->height()}));

    const auto secret = control(map, "frmMapped", "txtSecret");
    // The length may show, but not the characters.
    EXPECT_EQ(secret["text"].toString().size(), 6);
    EXPECT_FALSE(raw.contains(kSecret)) << "the password itself is never written";

    const auto foods = control(map, "frmMapped", "cboFoods");
    // Each row is an array of its cells, so a comma inside a food's name does not split it.
    EXPECT_EQ(foods["rows"].toArray(),
              (QJsonArray{QJsonArray{"Apples, raw, with skin"}, QJsonArray{"Bananas, raw"}}));
    const auto pick = control(map, "frmMapped", "chkPick(1)");
    EXPECT_EQ(pick["text"], "Pick me");
    EXPECT_EQ(pick["checked"], false);

    EXPECT_TRUE(control(map, "frmMapped", "txtHidden").isEmpty()) << "it lies under a page";
    EXPECT_TRUE(control(map, "frmMapped", "lblGone").isEmpty()) << "it is hidden";

    // The map follows the screen.
    form.txtName.setText("Bob");
    // Swaps the pages: the back one now covers txtName and uncovers txtHidden.
    form.pctBack.zOrder();
    const auto later = mapOnceReady(
        [](const QJsonObject& m) { return !control(m, "frmMapped", "txtHidden").isEmpty(); });
    // Read from the same snapshot that already shows txtHidden, so both sides of the swap must
    // appear together.
    EXPECT_TRUE(control(later, "frmMapped", "txtName").isEmpty());
    EXPECT_EQ(control(later, "frmMapped", "txtHidden")["text"], "under the front page");
    form.unload();
}

// A list of profiles whose first column, the id, is hidden.
class frmProfiles : public ui::Form {
  public:
    frmProfiles() : Form("frmProfiles", ui::FormKind::Dialog) {
        setCaption("Profiles");
        move(0, 0, 6000, 4000);
        SSDBGrid1.move(120, 120, 5000, 3000);
    }
    ui::Grid& SSDBGrid1 = add<ui::Grid>("SSDBGrid1");
};

TEST_F(GeometryMapTest, AGridsRowsAreWhereItsFirstShownColumnIs) {
    GeometryMap geometry(frontEnd.renderer(), toQString(path.string()));
    auto db = db::Database::openInMemory();
    db.execute("CREATE TABLE Users (UserID INTEGER PRIMARY KEY, FirstName TEXT)");
    db.execute("INSERT INTO Users (FirstName) VALUES ('Dana'), ('Eve')");
    // Sorting by the id, which SQLite hands out in order of insertion, makes Eve row 1.
    auto users = db.openRecordset("SELECT UserID, FirstName FROM Users ORDER BY UserID");
    auto& form = ui::forms().get<frmProfiles>();
    // The grid is given the address of users, so the form is unloaded at the end, before users
    // goes out of scope.
    form.SSDBGrid1.setRecordset(&users);
    form.SSDBGrid1.setColumnVisible(0, false);
    form.show();
    auto* table = widgetOf<QTableView>(form.SSDBGrid1);
    ASSERT_NE(table, nullptr);

    const auto map = mapOnceReady(
        [](const QJsonObject& m) { return !control(m, "frmProfiles", "SSDBGrid1").isEmpty(); });
    const auto rects = control(map, "frmProfiles", "SSDBGrid1")["rowRects"].toArray();
    ASSERT_EQ(rects.size(), 2);
    // Column 1 is the first one shown, as column 0 is hidden. The rectangle is relative to the
    // viewport, not the table, whose headers would shift it, so the viewport does the mapping.
    const QRect eve = table->visualRect(table->model()->index(1, 1));
    const QPoint corner = table->viewport()->mapToGlobal(eve.topLeft());
    EXPECT_EQ(rects[1].toArray(), (QJsonArray{corner.x(), corner.y(), eve.width(), eve.height()}));
    form.unload();
}

TEST_F(GeometryMapTest, OnlyTheEnvironmentVariableTurnsItOn) {
    ::unsetenv("TAVORA_GEOMETRY_MAP");
    // Without the variable there is no map at all, just a null pointer.
    EXPECT_EQ(GeometryMap::fromEnvironment(frontEnd.renderer()), nullptr);
    ::setenv("TAVORA_GEOMETRY_MAP", path.c_str(), 1);
    // The variable is needed only during this call. It is cleared straight afterwards because the
    // environment belongs to the whole process and would reach later tests.
    const auto geometry = GeometryMap::fromEnvironment(frontEnd.renderer());
    ::unsetenv("TAVORA_GEOMETRY_MAP");
    ASSERT_NE(geometry, nullptr);
    // What the map says does not matter here; a windows entry shows that the file is written at
    // the path the variable gave.
    mapOnceReady([](const QJsonObject& m) { return m.contains("windows"); });
}

}  // namespace
}  // namespace tavora::qt
