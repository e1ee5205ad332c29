#pragma once

// The whole program on the Qt front end with two profiles and their medical
// files, the medical screen opened from its menu: what the medical grid's
// tests by keys and clicks share.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/main_routines.h"
#include "platform/basic/clock.h"
#include "platform/db/database.h"
#include "platform/qt/keyboard_support.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/forms.h"
#include "platform/ui/grid.h"
#include "platform/ui/observer.h"
#include "shell/bas_main.h"
#include "shell/frm_get_profile.h"
#include "shell/schema/database_files.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "trackers/frm_med_check.h"
#include "whole_program_start.h"

namespace tavora::medicalkeys {

constexpr const char* kValueMessage = "Value must be number only.  Please re-enter value.";

// A modal window the keys open is noted and closed by Escape, as a person
// leaves it.
class ModalWindows : public ui::Observer {
  public:
    ModalWindows() { ui::addObserver(*this); }
    ~ModalWindows() override { ui::removeObserver(*this); }
    ModalWindows(const ModalWindows&) = delete;
    ModalWindows& operator=(const ModalWindows&) = delete;

    void formShown(ui::Form& form, bool modal) override {
        if (modal) {
            opened.push_back(form.name());
            QMetaObject::invokeMethod(
                qApp,
                [&form] {
                    if (QTest::qWaitFor([&form] { return form.activeControl() != nullptr; },
                                        30000)) {
                        qt::testing::typeKeys("{Escape}");
                    } else {
                        ADD_FAILURE() << form.name() << " never took the keys";
                    }
                },
                Qt::QueuedConnection);
        }
    }

    std::vector<std::string> opened;
};

// Qt's own log lines from the start of the fixture to its end.
class QtLines {
  public:
    QtLines() {
        lines().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) {
                lines().push_back(message.toStdString());
            });
    }
    ~QtLines() { qInstallMessageHandler(previous_); }
    QtLines(const QtLines&) = delete;
    QtLines& operator=(const QtLines&) = delete;

    // The lines that hold `text`.
    std::vector<std::string> containing(const std::string& text) const {
        std::vector<std::string> found;
        for (const auto& line : lines()) {
            if (line.find(text) != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }

  private:
    static std::vector<std::string>& lines() {
        static std::vector<std::string> kept;
        return kept;
    }
    QtMessageHandler previous_ = nullptr;
};

class MedicalKeysFixture : public qt::testing::FrontEndTest {
  protected:
    void SetUp() override {
        testsupport::prepareWholeProgram(data);
        for (const auto& [first, last] : {std::pair{"Ann", "Smith"}, {"Dana", "Lowe"}}) {
            const auto id = data.addProfile(first, last);
            data.addProfileRow(id, "2026-01-01", 2000, 150, 120, 140, 20);
            (ann == 0 ? ann : dana) = id;
            schema::createDatabaseFile(data.dataFolder / medicalFile(id),
                                       schema::DatabaseKind::MedCheckTemplate)
                .close();
        }
        data.writeIniForProfile(std::to_string(ann));
        // A box is noted and answered by its first button.
        frontEnd.host().setDialogObserver([this](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                boxes.push_back(box->text().toStdString());
            }
            dialog.accept();
        });
        ASSERT_EQ(shell::basMain::Main(data.folders()).outcome,
                  shell::basMain::StartupOutcome::Running);
        QApplication::processEvents();
    }
    void TearDown() override {
        testsupport::resetProgramState();
        mainwindow::mainRoutines().clear();
    }

    static std::string medicalFile(std::int32_t id) {
        return "MedCheck" + std::to_string(id) + ".db";
    }

    // The stored readings of a statistic: time and values, "/" between them.
    std::string stored(const std::string& statistic, std::int32_t profile = 0) const {
        auto db = db::Database::open(data.dataFolder / medicalFile(profile ? profile : ann));
        const bool pressure = statistic == "Blood Pressure";
        const std::string values =
            pressure ? "COALESCE(Systolic, '') || '/' || COALESCE(Diastolic, '') || '/' || "
                       "COALESCE(\"Pulse Rate\", '')"
                     : "COALESCE(Value, '')";
        std::string rows;
        db.forEachRow(
            "SELECT \"Time\" || ' ' || " + values + " FROM \"" + statistic + "\" ORDER BY \"Time\"",
            {}, [&](const db::RowView& row) { rows += (rows.empty() ? "" : "; ") + row.text(0); });
        return rows;
    }

    // Opens the medical screen from the Window menu on `statistic`.
    trackers::frmMedCheck& openTracker(const std::string& statistic) {
        triggerMenu("mnuEnterMedStats");
        auto* tracker = ui::forms().find<trackers::frmMedCheck>();
        EXPECT_NE(tracker, nullptr);
        for (int i = 0; i < tracker->Combo1.listCount(); ++i) {
            if (tracker->Combo1.list(i) == statistic) {
                tracker->Combo1.setListIndex(i);
            }
        }
        QApplication::processEvents();
        EXPECT_EQ(tracker->shownStatistic(), statistic);
        return *tracker;
    }

    // A menu item of the main window chosen as the mouse chooses it.
    void triggerMenu(const char* name) {
        QWidget* main = frontEnd.renderer().formWindow(*ui::forms().mdiMain());
        auto* action = main->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        QApplication::processEvents();
    }

    QTableView* table(trackers::frmMedCheck& tracker) {
        return qobject_cast<QTableView*>(frontEnd.renderer().controlWidget(tracker.SSDBGrid1));
    }

    // Add Reading, its time set to 8:15 AM as Set sets it: the first value's
    // cell current, the keys in the grid.
    void startReading(trackers::frmMedCheck& tracker) {
        auto& grid = tracker.SSDBGrid1;
        ASSERT_TRUE(tracker.cmdAdd.userClick());
        const int row = grid.rowCount() - 1;
        grid.setCellValue(row, grid.columnNamed("Time"),
                          basic::DateTime{basic::Date(), basic::TimeOfDay::fromHms(8, 15)});
        grid.setCol(grid.columnNamed("Time") + 1);
        ASSERT_TRUE(qt::testing::focusOn(table(tracker)));
    }

    // The control with the keys, as the window system has them: "grid" for
    // the grid's table or a cell's editor.
    std::string keysOn(trackers::frmMedCheck& tracker) {
        ui::Control* control = frontEnd.renderer().controlAt(QApplication::focusWidget());
        if (control == &tracker.SSDBGrid1) {
            return "grid";
        }
        return control != nullptr ? control->name() : "none";
    }
    // Waits until the keys are on `expected` (a window closing hands them
    // back once the window system has activated the screen again).
    void expectKeysOn(trackers::frmMedCheck& tracker, const std::string& expected) {
        if (!QTest::qWaitFor([&] { return keysOn(tracker) == expected; }, 30000)) {
            EXPECT_EQ(keysOn(tracker), expected);
        }
    }

    // The control Tab (Shift+Tab) goes to from the grid.
    std::string beside(trackers::frmMedCheck& tracker, bool backwards) {
        const auto takesKeys = [this](const ui::Control& c) {
            const QWidget* w = frontEnd.renderer().controlWidget(c);
            return w != nullptr && w->isVisible() && w->isEnabled() &&
                   (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        };
        const ui::Control* next = tracker.nextTabStop(&tracker.SSDBGrid1, backwards, takesKeys);
        return next != nullptr ? next->name() : "none";
    }

    // The text of the cell's editor, open with the keys or not.
    std::string editorText(trackers::frmMedCheck& tracker) {
        for (auto* editor : table(tracker)->viewport()->findChildren<QLineEdit*>()) {
            if (editor->isVisible()) {
                return editor->text().toStdString();
            }
        }
        return "no editor";
    }

    QLineEdit* openEditor(trackers::frmMedCheck& tracker) {
        auto* view = table(tracker);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return view != nullptr && editor != nullptr && view->viewport()->isAncestorOf(editor)
                   ? editor
                   : nullptr;
    }

    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 10), basic::TimeOfDay::fromHms(12, 0)}};
    testsupport::StartupFolders data;
    std::int32_t ann = 0;
    std::int32_t dana = 0;
    std::vector<std::string> boxes;
    ModalWindows windows;
    QtLines qtLines;
};

}  // namespace tavora::medicalkeys
