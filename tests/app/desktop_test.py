"""A first day with Tavora on a real X server, driven only by X input events.

The tavora binary of the build runs under Xvfb (a display of its own) with
openbox as the window manager and a session bus, in a fresh home whose data
folder tavora-setup-data laid out.  xdotool clicks and types as a person would:

  first run: the new-profile wizard left by Exit (the welcome screen comes
  to the front), opened again from the File menu, every page filled in; the
  intake screen, whose food box opens with its hint selected and shown from
  its first word: a food name typed key by key, searched (Return the first
  time, the search button the second), picked from the list and recorded, for
  two foods; the Nutrition Summary Report printed (no printer, so to PDF,
  checked with pdftotext); File > Exit;
  second run: sign-in with the profile's password; Delete Profiles with the
  keyboard alone (Down picks the profile, Return presses Delete Profile,
  which refuses the profile in use); Journal/Notes maximised from its title
  bar, its text box filling the grown window; both foods are on the intake
  screen again; they are in Profiles.db as well; a click on the first food,
  then on the second food's row selector, and Delete Selected Food deletes the
  second; a blood glucose reading entered by keys three times (the time typed with
  "p" or "a" in the time dialog, the value typed into its cell, the row left
  by Up), stored with its time and value and sorted among the others; the
  times typed as a keyboard sends them ("9:45p", ":" with Shift), and one
  dialog opened by the time's first digit typed on the Time cell,
  and the intake screen opened from the Window menu, a food's name typed at once
  landing in its food box; with the medical screen maximised and a value left
  in a cell's editor, the main window restored and maximised from its title
  bar three times (the program alive, the keys still in the grid, the value
  still there), then File > Exit, after which the value is read from the
  stored rows.

The program runs as a person runs it, TAVORA_STRICT_EVENTS unset: a nested
event loop asked for inside Qt's delivery of a window's event is said on its
standard error, and the test fails on any such line.

The program says where its windows and controls are through its geometry map
(TAVORA_GEOMETRY_MAP).  Every wait polls that map or the process, with a long
limit, never a fixed time.  A screenshot of each step, and the printed reports,
go to the folder given (build/screenshots/desktop/).
"""

import argparse
import json
import os
import pathlib
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

SCREEN = "1024x768x24"
SCREEN_WIDTH = int(SCREEN.split("x")[0])
WAIT_LIMIT = 60  # seconds; a step that takes longer has failed
POLL = 0.05
KEY_DELAY_MS = "40"  # between typed keys

NAME = ("Alice", "Tester")
PASSWORD = "Tulip7"
FOODS = [  # typed name, food picked from the list, how the search is started
    ("apples", "Apples, raw, with skin", "Return"),
    ("bananas", "Bananas, raw", "search button"),
]
RECORDED = [(9003, "Apples, raw, with skin"), (9040, "Bananas, raw")]  # food codes
TYPED_AFTER_WINDOW_MENU = "pears"  # into the intake screen opened from the Window menu
CALORIES = "265"  # 65 for a cup of apple, 200 for a cup of banana
# Blood glucose readings as typed: what opens the time dialog on the Time cell
# (Return, or the time's first digit, which the dialog then shows), the keys
# as a keyboard sends them (":" is Shift with the semicolon key), the value,
# the time the grid shows; and the times stored.
MEDICAL_READINGS = [
    ("Return", "9 shift+semicolon 4 5 p", "141", "9:45:00 PM"),
    ("Return", "0 7 3 0 0 0 a", "118", "7:30:00 AM"),
    ("digit", "7 shift+semicolon 4 0 p", "95", "7:40:00 PM"),
]
MEDICAL_STORED = ["21:45:00", "07:30:00", "19:40:00"]
# Typed into a cell's editor and left there: one while the main window is
# restored and maximised three times, one as the program ends by File > Exit.
MEDICAL_LEFT_IN_EDITOR = [("6 shift+semicolon 3 0 a", "101", "6:30:00 AM", "06:30:00"),
                          ("6 shift+semicolon 4 5 a", "127", "6:45:00 AM", "06:45:00")]
# A value the cell refuses, typed into a new reading's cell and left there.
REFUSED_IN_EDITOR = ("6 shift+semicolon 5 0 a", "12,5", "6:50:00 AM", None)
# The medical grid's columns as its model has them: the hidden key, then Date,
# Time and the value.
TIME_COLUMN, VALUE_COLUMN = 2, 3


def clock_order(shown):
    """A time as the grid shows it ("9:45:00 PM"), as seconds of the day."""
    clock, half = shown.split()
    hours, minutes, seconds = (int(part) for part in clock.split(":"))
    return (hours % 12 + (12 if half == "PM" else 0)) * 3600 + minutes * 60 + seconds


class StepFailed(AssertionError):
    pass


def wait_until(what, probe, limit=WAIT_LIMIT):
    """Polls probe() until it returns something true, and returns that."""
    deadline = time.monotonic() + limit
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise StepFailed(f"timed out after {limit} s waiting for {what}")
        time.sleep(POLL)


def start_announcing(command, what, output, env=None):
    """Starts a server that writes its address to a pipe whose descriptor it is
    given; returns the process and the first line it wrote."""
    read_end, write_end = os.pipe()
    process = subprocess.Popen(command(write_end), pass_fds=[write_end], env=env,
                               stdout=output, stderr=output)
    os.close(write_end)
    line = b""
    while not line.endswith(b"\n"):
        chunk = os.read(read_end, 256)
        if not chunk:
            raise StepFailed(f"{what} ended before it told its address")
        line += chunk
    os.close(read_end)
    return process, line.decode().strip()


def centre(rect, box_at_left=False):
    x, y, width, height = rect
    # Option buttons and check boxes take a click on their box, not beside it.
    return (x + 8 if box_at_left else x + width // 2), y + height // 2


class Desktop:
    """A person's session in `home`: Xvfb on a display of its own, a session
    message bus, and openbox managing the windows."""

    def __init__(self, home):
        runtime = home / "runtime"
        runtime.mkdir(mode=0o700)
        # What the servers and the window manager say, for a failed start.
        self.log_path = home / "desktop-output.txt"
        self.log = self.log_path.open("a")
        self.xvfb = self.bus = self.wm = None
        try:
            self.start(runtime)
        except BaseException:
            self.close()
            raise

    def start(self, runtime):
        # -noreset: by default the server starts afresh when its last client
        # leaves, and a client that connects meanwhile (openbox, while the
        # first xprop that looks for it has just left) is turned away.
        self.xvfb, number = start_announcing(
            lambda fd: ["Xvfb", "-screen", "0", SCREEN, "-nolisten", "tcp", "-noreset",
                        "-displayfd", str(fd)],
            "Xvfb", self.log)
        self.env = dict(os.environ, DISPLAY=f":{number}", HOME=str(runtime.parent),
                        XDG_RUNTIME_DIR=str(runtime))
        self.bus, address = start_announcing(
            lambda fd: ["dbus-daemon", "--session", "--nofork", f"--print-address={fd}"],
            "dbus-daemon", self.log, self.env)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=self.log, stderr=self.log)
        self.wait_for_window_manager()

    def wait_for_window_manager(self):
        asked = {}

        def managed():
            for name, process in (("Xvfb", self.xvfb), ("openbox", self.wm)):
                if process.poll() is not None:
                    raise StepFailed(f"{name} ended (code {process.returncode})")
            asked["answer"] = subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                capture_output=True, text=True, check=False, timeout=WAIT_LIMIT)
            return "window id" in asked["answer"].stdout
        try:
            wait_until(f"openbox to manage the screen {self.env['DISPLAY']}", managed)
        except StepFailed as failure:
            answer = asked.get("answer")
            said = "" if answer is None else answer.stdout + answer.stderr
            raise StepFailed(f"{failure}; xprop said: {said.strip()!r}; the servers and "
                             f"openbox said:\n{self.log_path.read_text(errors='replace')}")

    def run(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True,
                              check=False, timeout=WAIT_LIMIT).stdout

    def click(self, x, y, button=1):
        self.run("xdotool", "mousemove", str(x), str(y), "click", str(button))

    def type(self, text):
        self.run("xdotool", "type", "--delay", KEY_DELAY_MS, text)

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", KEY_DELAY_MS, *keys)

    def screenshot(self, path):
        self.run("import", "-window", "root", str(path))

    def close(self):
        for process in (self.wm, self.bus, self.xvfb):
            if process is not None:
                process.terminate()
                process.wait()
        self.log.close()


class Screen:
    """What the program's geometry map says is on the screen."""

    def __init__(self, path):
        self.path = path

    def windows(self):
        try:
            return json.loads(self.path.read_text())["windows"]
        except (FileNotFoundError, json.JSONDecodeError):
            return []

    def form(self, name):
        return next((w for w in self.windows() if w.get("form") == name), None)

    def control(self, form, name):
        window = self.form(form)
        if window is None:
            return None
        return next((c for c in window["controls"] if c["name"] == name), None)

    def text(self, form, name):
        control = self.control(form, name)
        return None if control is None else control.get("text")

    def summary(self):
        lines = []
        for window in self.windows():
            lines.append(f'{window.get("form") or window.get("kind")} "{window["title"]}"'
                         + (" (active)" if window["active"] else ""))
            if window["active"]:
                lines += [f'    {c["name"]} {c.get("text", "")!r}'[:100]
                          for c in window["controls"]]
        return "\n".join(lines)


class Tavora:
    """One run of the program: its start, a person's actions, its end."""

    def __init__(self, desktop, program_folder, home):
        self.desktop = desktop
        self.home = home
        self.screen = Screen(home / "geometry-map.json")
        self.screen.path.unlink(missing_ok=True)
        self.log_path = home / "tavora-output.txt"
        self.log = self.log_path.open("a")
        # As a person runs it: a nested event loop inside Qt's delivery of a
        # window or focus event is said on standard error, which the end reads.
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb", TAVORA_GEOMETRY_MAP=str(self.screen.path))
        env.pop("TAVORA_STRICT_EVENTS", None)
        self.process = subprocess.Popen([str(program_folder / "tavora")], env=env,
                                        stdout=self.log, stderr=self.log)

    # --- waiting ------------------------------------------------------------

    def wait(self, what, probe):
        def probe_while_running():
            if self.process.poll() is not None:
                raise StepFailed(f"tavora ended (code {self.process.returncode}) "
                                 f"while waiting for {what}")
            return probe()
        return wait_until(what, probe_while_running)

    def wait_for_form(self, form, title=None):
        def shown():
            window = self.screen.form(form)
            if window is None or not window["active"]:
                return None
            return window if title is None or title in window["title"] else None
        return self.wait(form + (f' titled "{title}"' if title else ""), shown)

    def wait_for_control(self, form, name, **state):
        def ready():
            control = self.screen.control(form, name)
            if control is None or any(control.get(k) != v for k, v in state.items()):
                return None
            return control
        return self.wait(f"{form}.{name} {state or ''}".strip(), ready)

    def wait_for_window(self, kind, holding):
        """A window that is not a form (a message box, a drop-down list) with
        a control whose text or first column holds `holding`."""
        def shown():
            for window in self.screen.windows():
                if window.get("kind") != kind or not window["active"]:
                    continue
                for control in window["controls"]:
                    cells = [row[0] for row in control.get("rows", []) if row]
                    if holding in control.get("text", "") or holding in cells:
                        return control
            return None
        return self.wait(f'a {kind} showing "{holding}"', shown)

    # --- acting -------------------------------------------------------------

    def click(self, form, name, **state):
        control = self.wait_for_control(form, name, enabled=True, **state)
        self.desktop.click(*centre(control["rect"], box_at_left="checked" in control))

    def tick(self, form, name):
        self.click(form, name)
        self.wait_for_control(form, name, checked=True)

    def click_row(self, control, row_text):
        rows = [cells[0] if cells else "" for cells in control["rows"]]
        if row_text not in rows:
            raise StepFailed(f'"{row_text}" is not among the rows of {control["name"]}: '
                             f"{rows[:12]}")
        rect = control["rowRects"][rows.index(row_text)]
        if rect is None:
            raise StepFailed(f'"{row_text}" is not scrolled into view')
        self.desktop.click(*centre(rect))

    def expect(self, what, read, holds):
        """Waits until holds(read()); fails naming what it read last."""
        try:
            return self.wait(what, lambda: holds(read()))
        except StepFailed as failure:
            raise StepFailed(f"{what}: it is {read()!r}") from failure

    def type_into(self, form, name, text, secret=False):
        """Types into the focused box key by key; the box then shows the text,
        or one mark for each key of a secret."""
        def shows_it(shown):
            if secret:
                return shown is not None and len(shown) == len(text) and text not in shown
            return shown == text
        self.wait_for_control(form, name, focus=True)
        self.desktop.type(text)
        self.expect(f"{form}.{name} should show {'marks for ' if secret else ''}{text!r} "
                    "typed into it key by key", lambda: self.screen.text(form, name), shows_it)

    def menu(self, accelerator, *entries):
        """Opens a menu of the menu bar by its Alt key, then clicks the named
        entries one after the other, once one of the program's windows is
        active (the window manager hands activation over after a dialog
        closes; keys sent before then reach no window)."""
        self.wait("a window of tavora to be active",
                  lambda: any(w["active"] for w in self.screen.windows()))
        self.desktop.key(f"alt+{accelerator}")
        for name in entries:
            entry = self.wait(f"menu entry {name}", lambda: self.menu_entry(name))
            self.desktop.click(*centre(entry["rect"]))

    def menu_entry(self, name, by="name"):
        """An entry of an open menu by its name, or by its text (the entries
        of a pop-up have no names)."""
        for window in self.screen.windows():
            if window.get("kind") == "QMenu":
                for entry in window["controls"]:
                    if entry.get(by) == name and entry["enabled"]:
                        return entry
        return None

    # --- the end ------------------------------------------------------------

    def wait_for_exit(self):
        wait_until("tavora to end", lambda: self.process.poll() is not None)
        self.log.close()
        output = self.log_path.read_text(errors="replace")
        if self.process.returncode != 0:
            raise StepFailed(f"tavora ended with code {self.process.returncode}:\n{output}")
        for report in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                       "asked for inside Qt's delivery", "asked for while a box queued"):
            if report in output:
                raise StepFailed(f"{report} in tavora's output:\n{output}")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()


class FirstDay:
    def __init__(self, program_folder, screenshots):
        self.program_folder = program_folder
        self.screenshots = screenshots
        self.home = pathlib.Path(tempfile.mkdtemp(prefix="tavora-desktop-"))
        self.data = self.home / "Larkwell Data Files" / "Data"
        self.printouts = self.home / "Larkwell Data Files" / "Printouts"
        self.shots = 0
        self.app = None
        self.desktop = None

    def run(self):
        self.started = time.monotonic()
        subprocess.run([str(self.program_folder / "tavora-setup-data"), "--program-folder",
                        str(self.program_folder)], env=dict(os.environ, HOME=str(self.home)),
                       check=True, stdout=subprocess.DEVNULL)
        try:
            self.desktop = Desktop(self.home)
            self.start()
            self.exit_first_wizard()
            self.new_profile()
            day = self.record_foods()
            self.print_report(day)
            self.exit_program()
            self.check_database()
            self.start()
            self.sign_in()
            self.delete_profiles_by_keyboard()
            self.maximise_journal()
            self.open_intake_screen()
            self.check_recorded_foods()
            self.step("intake-after-restart")
            self.delete_by_row_selector()
            self.medical_reading_by_keys()
            self.medical_restored_keeps_keys()
            self.food_typed_after_window_menu()
            self.medical_through_main_window_changes()
            self.refused_value_and_a_click_elsewhere()
            self.refused_value_and_a_wheel_over_the_list()
            self.exit_with_a_value_in_the_editor()
            self.check_database(RECORDED[:1])
            self.check_medical_reading()
            self.check_no_qt_warning()
        except BaseException:
            if self.app is not None:
                self.shoot("failed")
                print(f"On the screen:\n{self.app.screen.summary()}", file=sys.stderr)
                self.app.kill()
                print(f"tavora's output:\n{self.app.log_path.read_text(errors='replace')}",
                      file=sys.stderr)
            print(f"The run's home folder is kept: {self.home}", file=sys.stderr)
            raise
        finally:
            if self.desktop is not None:
                self.desktop.close()
        shutil.rmtree(self.home)
        self.log("done")

    def start(self):
        self.app = Tavora(self.desktop, self.program_folder, self.home)

    def log(self, text):
        print(f"[{time.monotonic() - self.started:6.1f} s] {text}", flush=True)

    def shoot(self, name):
        self.desktop.screenshot(self.screenshots / f"{name}.png")

    def step(self, name):
        self.shots += 1
        self.log(name)
        self.shoot(f"{self.shots:02d}-{name}")

    # --- first run: the wizard left by Exit, then opened again -------------

    def exit_first_wizard(self):
        """Exit on the wizard's first page of entries: the welcome screen comes
        up maximised and active, in front of the Personal Profile Navigator;
        File > New Personal Profile opens the wizard again."""
        app, wizard = self.app, "frmNewProfile"
        app.wait_for_form(wizard)
        app.wait_for_control(wizard, "cmdStartProfileWizard", focus=True)
        app.desktop.key("Return")
        app.wait_for_form(wizard, "Identification Information")
        app.click(wizard, "cmdExit(0)")
        app.wait_for_form("frmMiniTour")
        app.expect("the main window's title should name the maximised welcome screen",
                   lambda: (app.screen.form("frmZLTMain") or {}).get("title", ""),
                   lambda title: title.endswith("[Welcome to Tavora]"))
        if app.screen.form("frmPersonalProfileNavigator") is None:
            raise StepFailed("Exit should open the Personal Profile Navigator too")
        self.step("welcome-after-wizard-exit")
        app.menu("f", "mnuNew")

    # --- first run: the new-profile wizard ----------------------------------

    def new_profile(self):
        app, wizard = self.app, "frmNewProfile"
        app.wait_for_form(wizard)
        app.wait_for_control(wizard, "cmdStartProfileWizard")
        self.step("wizard-start")
        app.click(wizard, "cmdStartProfileWizard")

        app.wait_for_form(wizard, "Identification Information")
        app.type_into(wizard, "txtFirstname", NAME[0])
        app.desktop.key("Tab")
        app.type_into(wizard, "txtLastname", NAME[1])
        app.desktop.key("Tab")
        app.type_into(wizard, "txtAge", "34")
        app.tick(wizard, "ssoGender(1)")
        for box in ("txtPassword", "txtConfirmPassword"):
            app.click(wizard, box)
            app.type_into(wizard, box, PASSWORD, secret=True)
        self.step("wizard-identification")
        self.next_page(0, "Activity Level")

        app.tick(wizard, "optAL(2)")  # slightly inactive: 14 calories a pound
        self.step("wizard-activity")
        self.next_page(1, "Target Heart Rate")

        self.fill_in([("txtTargetHR", "135")])
        self.step("wizard-heart-rate")
        self.next_page(2, "Weight Information")

        self.fill_in([("txtWeight(0)", "160"), ("txtWeight(1)", "140")])
        app.tick(wizard, "chkWeightOption(0)")  # lose weight
        self.fill_in([("txtWeight(4)", "1")])  # a pound a week
        self.step("wizard-weight")
        self.next_page(3, "Calorie Targets")

        # 160 lb at 14 calories a pound, less 500 a day for a pound a week.
        app.wait_for_control(wizard, "txtSustain(0)", text="2240")
        app.wait_for_control(wizard, "txtTarget(0)", text="1740")
        self.step("wizard-calories")
        self.next_page(4, "Choose Nutrition Program")

        app.tick(wizard, "chkNutritionalDefaults")
        self.next_page(5, "Nutritional Defaults")
        app.tick(wizard, "optDiet(0)")
        self.step("wizard-diet")
        self.next_page(6, "Nutritional Values Have Been Set")
        self.next_page(7, "Measurements")

        # From one box to the next with Tab, as the page invites.
        girths = [("txtMeasure(0)", "12"), ("txtMeasure(1)", "10"), ("txtMeasure(3)", "22"),
                  ("txtMeasure(5)", "14"), ("txtMeasure(8)", "36"), ("txtMeasure(9)", "30"),
                  ("txtMeasure(11)", "38"), ("txtMeasure(15)", "65")]
        for i, (box, inches) in enumerate(girths):
            if i > 0:
                app.desktop.key("Tab")
            app.type_into(wizard, box, inches)
        self.step("wizard-measurements")
        self.next_page(10, "Body Fat")

        # The page opens in its first box, the computed body fat; Tab leads down to the target.
        app.wait_for_control(wizard, "txtMeasure(12)", text="23", focus=True)  # waist, buttocks, calf
        app.desktop.key("Tab")
        app.type_into(wizard, "txtTargetBF", "21")
        self.step("wizard-body-fat")
        self.next_page(11, "Body Mass Index")
        app.wait_for_control(wizard, "txtCurrentBMI", text="26.68")  # 160 lb at 65 in
        self.next_page(12, "Please Read Disclaimer")
        app.tick(wizard, "chkReadDisclaimer")
        self.next_page(13, "We Recommend Taking The Mini Tour Now")
        self.step("wizard-finish")
        app.click(wizard, "cmdFinish(0)")

        self.wait_for_signed_in()
        self.step("welcome")

    def fill_in(self, boxes):
        for box, value in boxes:
            self.app.click("frmNewProfile", box)
            self.app.type_into("frmNewProfile", box, value)

    def next_page(self, index, title):
        self.app.click("frmNewProfile", f"cmdNext({index})")
        self.app.wait_for_form("frmNewProfile", title)

    def wait_for_signed_in(self):
        app, name = self.app, " ".join(NAME)
        app.wait(f"the main window to name {name}",
                 lambda: name in (app.screen.form("frmZLTMain") or {}).get("title", ""))
        app.wait_for_form("frmMiniTour")  # "Show Mini Tour at startup" is on

    # --- the intake screen --------------------------------------------------

    def open_intake_screen(self):
        app = self.app
        side_bar = app.wait_for_control("frmZLTMain", "PVOutlookBar1")
        app.click_row(side_bar, "Intake")
        app.wait_for_form("frmIntakeTrackerNavigator")
        app.click("frmIntakeTrackerNavigator", "lblIntakeOption(0)",
                  text="Record/View Your Intake")
        app.wait_for_form("frmFood", "Record Your Intake")

    def record_foods(self):
        """Records every food of FOODS; returns the day the screen shows."""
        app, screen = self.app, "frmFood"
        self.open_intake_screen()
        day = app.wait_for_control(screen, "dtRecordDate")["text"]
        # The hint is selected, for typing to replace it, with the caret at
        # its start: its first words are in sight.
        hint = app.wait_for_control(screen, "cboFoodName", focus=True, caret=0)["text"]
        if not hint.startswith("Type in food name"):
            raise StepFailed(f"the food box opens with {hint!r}")
        self.step("intake-screen")
        for number, (typed, food, search) in enumerate(FOODS, start=1):
            app.click(screen, "cboFoodName")
            if number > 1:
                app.desktop.key("ctrl+a")  # the last food's name is typed over
            app.type_into(screen, "cboFoodName", typed)
            self.step(f"food-{number}-typed")
            if search == "Return":
                app.desktop.key("Return")
            else:
                app.click(screen, "cmdFind")
            found = app.wait_for_window("QComboBoxPrivateContainer", food)
            self.step(f"food-{number}-found")
            app.click_row(found, food)
            app.wait_for_control(screen, "cboFoodName", text=food)
            app.click(screen, "cmdSave", text="Record Now")
            app.wait(f"{food} among the recorded foods",
                     lambda: food in [name for _, name in self.recorded_foods()])
            self.step(f"food-{number}-recorded")
        self.check_recorded_foods()
        return day

    def food_typed_after_window_menu(self):
        """Window > Intake Tracking > Record/View Your Intake, then a food's
        name typed at once, with no click: it lands in the food box."""
        app, screen = self.app, "frmFood"
        app.menu("w", "mnuWindowIntake", "mnuRecordViewIntake")
        app.wait_for_form(screen, "Record Your Intake")
        app.wait_for_control(screen, "cboFoodName", focus=True)
        app.type_into(screen, "cboFoodName", TYPED_AFTER_WINDOW_MENU)
        self.step("intake-by-window-menu-food-typed")

    def recorded_foods(self):
        grid = self.app.screen.control("frmFood", "grdRecView")
        rows = [] if grid is None else grid["rows"]
        return sorted((int(row[2]), row[0]) for row in rows if len(row) > 2 and row[2].isdigit())

    def delete_by_row_selector(self):
        """Bananas picked by the box at the left of its row, after a click on
        the Apples row: Delete Selected Food deletes Bananas."""
        app, food = self.app, RECORDED[1][1]
        app.click_row(app.wait_for_control("frmFood", "grdRecView"), RECORDED[0][1])
        grid = app.wait_for_control("frmFood", "grdRecView")
        rect = grid["rowRects"][[row[0] for row in grid["rows"]].index(food)]
        x, y = centre(rect)
        app.desktop.click(rect[0] - 7, y)  # the box at the row's left
        self.step("intake-bananas-picked-by-its-selector")
        app.desktop.click(x, y, button=3)
        entry = app.wait("the pop-up's Delete Selected Food",
                         lambda: app.menu_entry("Delete Selected Food", by="text"))
        app.desktop.click(*centre(entry["rect"]))
        app.wait(f"{food} to leave the intake grid",
                 lambda: [name for _, name in self.recorded_foods()] == [RECORDED[0][1]])
        self.step("intake-bananas-deleted")

    def check_recorded_foods(self):
        self.app.expect(f"the intake grid should list {RECORDED}", self.recorded_foods,
                        lambda foods: foods == RECORDED)

    # --- a medical reading by keys -------------------------------------------

    def medical_reading_by_keys(self):
        """Add Reading, then the keys: Right to the new row's Time cell, where
        Return or the time's first digit opens the time dialog, the time typed
        with "p" for PM and Set by Return; the Value cell is then the current
        one, the value typed into it and Return; the reading stays on its line
        until Up leaves the row, which saves it and sorts it among the
        others."""
        app, screen = self.app, "frmMedCheck"
        app.menu("w", "mnuWindowMedical", "mnuEnterMedStats")
        app.wait_for_form(screen)
        app.wait_for_control(screen, "Combo1", text="Blood Glucose")
        for reading in MEDICAL_READINGS:
            self.add_reading(*reading)
        self.step("medical-readings")

    def add_reading(self, opening, keys, value, shown_time):
        app, screen = self.app, "frmMedCheck"

        def rows():
            return (app.screen.control(screen, "SSDBGrid1") or {}).get("rows", [])
        before = len(rows())
        app.click(screen, "cmdAdd")
        grid = app.expect("Add Reading should add a line to the grid", rows,
                          lambda r: len(r) == before + 1 and r)
        new_row = len(grid) - 1
        control = app.wait_for_control(screen, "SSDBGrid1")
        # The new line's Date cell, then the keys.
        self.desktop.click(*centre(control["rowRects"][new_row]))
        app.desktop.key("Right")
        app.wait_for_control(screen, "SSDBGrid1", focus=True, current=new_row,
                             currentColumn=TIME_COLUMN)
        keys = keys.split()
        if opening == "digit":
            app.desktop.key(keys.pop(0))
        else:
            app.desktop.key("Return")
        app.wait_for_form("frmSetTime")
        app.wait_for_control("frmSetTime", "dtTime", focus=True)
        if opening == "digit":
            app.expect("the digit typed on the Time cell should be the time's hour",
                       lambda: app.screen.text("frmSetTime", "dtTime") or "",
                       lambda shown: shown.startswith(shown_time.split(":")[0] + ":"))
        app.desktop.key(*keys)
        app.expect(f"the time dialog should show {shown_time}",
                   lambda: app.screen.text("frmSetTime", "dtTime"),
                   lambda shown: shown == shown_time)
        self.step(f"medical-time-{shown_time.replace(':', '').replace(' ', '')}")
        app.desktop.key("Return")  # Set
        app.wait("the time dialog to close", lambda: app.screen.form("frmSetTime") is None)
        app.expect(f"the new reading should stay on its line with {shown_time}", rows,
                   lambda r: len(r) == before + 1 and r[new_row][2] == shown_time)
        # After Set the value's cell is the current one.
        app.wait_for_control(screen, "SSDBGrid1", focus=True, current=new_row,
                             currentColumn=VALUE_COLUMN)
        app.desktop.type(value)
        app.desktop.key("Return")
        app.expect(f"the value {value} should be typed into the new reading's cell", rows,
                   lambda r: r[new_row][2:] == [shown_time, value])
        self.step(f"medical-value-{value}")
        app.desktop.key("Up")  # leaves the row: saved, read again and sorted
        app.expect("the readings should be sorted by time once the row is left",
                   lambda: [row[2] for row in rows()],
                   lambda times: times == sorted(times, key=clock_order) and shown_time in times)

    def medical_restored_keeps_keys(self):
        """Maximised by a double click on its title bar and restored by the
        restore button at the right of the main window's menu bar, the
        medical screen keeps the keys in its grid (Qt hides the window and
        shows it again, and would give them to its first control)."""
        app, screen = self.app, "frmMedCheck"
        x, y, width, _ = app.screen.form(screen)["rect"]
        self.desktop.run("xdotool", "mousemove", str(x + width // 2), str(y - 8),
                         "click", "--repeat", "2", "--delay", "80", "1")
        main_x, _, main_width, _ = app.screen.form("frmZLTMain")["rect"]
        maximised = app.expect("the medical screen should fill the main window once maximised",
                               lambda: app.screen.form(screen),
                               lambda w: w if w and w["rect"][2] >= main_width - 200 else None)
        control = app.wait_for_control(screen, "SSDBGrid1")
        self.desktop.click(*centre(control["rowRects"][0]))
        app.wait_for_control(screen, "SSDBGrid1", focus=True)
        self.step("medical-maximised")
        # The restore button: the last at the right end of the menu bar.
        self.desktop.click(main_x + main_width - 12, maximised["rect"][1] - 10)
        app.expect("the medical screen should be restored",
                   lambda: app.screen.form(screen),
                   lambda w: w if w and w["rect"][2] < main_width - 200 else None)
        app.wait_for_control(screen, "SSDBGrid1", focus=True)
        self.step("medical-restored")

    def value_left_in_editor(self, reading):
        """Add Reading, the time by the dialog, the value typed into its cell
        and left in the cell's editor; returns the grid's row of the reading."""
        app, screen = self.app, "frmMedCheck"
        keys, value, shown_time, _ = reading

        def rows():
            return (app.screen.control(screen, "SSDBGrid1") or {}).get("rows", [])
        before = len(rows())
        app.click(screen, "cmdAdd")
        app.expect("Add Reading should add a line to the grid", rows,
                   lambda r: len(r) == before + 1)
        app.wait_for_control(screen, "SSDBGrid1", focus=True, current=before,
                             currentColumn=TIME_COLUMN)
        app.desktop.key("Return")
        app.wait_for_control("frmSetTime", "dtTime", focus=True)
        app.desktop.key(*keys.split())
        app.expect(f"the time dialog should show {shown_time}",
                   lambda: app.screen.text("frmSetTime", "dtTime"),
                   lambda shown: shown == shown_time)
        app.desktop.key("Return")  # Set
        app.wait_for_control(screen, "SSDBGrid1", focus=True, current=before,
                             currentColumn=VALUE_COLUMN)
        app.desktop.type(value)
        return before

    def medical_through_main_window_changes(self):
        """The medical screen maximised and a value left in a cell's editor:
        the main window restored and maximised by double clicks on its title
        bar, three times.  The program goes on, the value is stored, and the
        keys stay in the grid on the reading's line and its value's cell."""
        app, screen = self.app, "frmMedCheck"
        app.menu("w", "mnuWindowMedical", "mnuEnterMedStats")
        app.wait_for_form(screen)
        x, y, width, _ = app.screen.form(screen)["rect"]
        self.desktop.run("xdotool", "mousemove", str(x + width // 2), str(y - 8),
                         "click", "--repeat", "2", "--delay", "80", "1")
        main = app.screen.form("frmZLTMain")
        app.expect("the medical screen should fill the main window once maximised",
                   lambda: app.screen.form(screen),
                   lambda w: w if w and w["rect"][2] >= main["rect"][2] - 200 else None)
        reading = MEDICAL_LEFT_IN_EDITOR[0]
        self.value_left_in_editor(reading)
        self.step("medical-value-left-in-editor")
        for cycle in range(3):
            for state in ("restored", "maximised"):
                main_x, main_y, main_width, _ = app.screen.form("frmZLTMain")["rect"]
                self.desktop.run("xdotool", "mousemove", str(main_x + main_width // 2),
                                 str(main_y - 10), "click", "--repeat", "2", "--delay", "80",
                                 "1")
                app.expect(f"the main window should be {state}",
                           lambda: app.screen.form("frmZLTMain")["rect"][2],
                           lambda w: (w >= SCREEN_WIDTH - 20) == (state == "maximised"))
            self.step(f"medical-main-window-cycle-{cycle + 1}")
        # The grid reads its rows again once the value is stored: wait for
        # the line the keys are on to show the reading as stored.
        app.expect("the keys should stay on the reading typed, its value stored",
                   lambda: app.wait_for_control(screen, "SSDBGrid1", focus=True,
                                                currentColumn=VALUE_COLUMN),
                   lambda grid: grid["rows"][grid["current"]][2:] == [reading[2], reading[1]])

    def refused_value_and_a_click_elsewhere(self):
        """`12,5` left in a new reading's value cell, then a click on the
        statistic list: one box; after OK the keys are in the refused cell and
        the list stays closed; Escape drops the new reading."""
        app, screen = self.app, "frmMedCheck"

        def rows():
            return (app.screen.control(screen, "SSDBGrid1") or {}).get("rows", [])
        row = self.value_left_in_editor(REFUSED_IN_EDITOR)
        self.step("medical-refused-value-in-editor")
        app.click(screen, "Combo1")
        app.wait_for_window("QMessageBox", "Value must be number only")
        self.step("medical-refused-box")
        app.desktop.key("Return")
        app.wait_for_control(screen, "SSDBGrid1", focus=True, current=row,
                             currentColumn=VALUE_COLUMN)
        self.step("medical-refused-keys-in-cell")
        app.desktop.key("Escape")
        app.expect("Escape should drop the new reading", rows, lambda r: len(r) == row)
        kinds = [w.get("kind") for w in app.screen.windows()]
        if "QMessageBox" in kinds or "QComboBoxPrivateContainer" in kinds:
            raise StepFailed(f"a second box or the statistic list is open: {kinds}")
        app.wait_for_control(screen, "SSDBGrid1", focus=True)
        self.step("medical-refused-dropped")

    def refused_value_and_a_wheel_over_the_list(self):
        """`12,5` left in a new reading's value cell, then one notch of the
        wheel over the statistic list, the pointer resting there: one box;
        after OK the keys are in the refused cell and the statistic is the
        same; Escape drops the new reading."""
        app, screen = self.app, "frmMedCheck"

        def rows():
            return (app.screen.control(screen, "SSDBGrid1") or {}).get("rows", [])
        statistic = app.wait_for_control(screen, "Combo1")["text"]
        row = self.value_left_in_editor(REFUSED_IN_EDITOR)
        x, y = centre(app.wait_for_control(screen, "Combo1")["rect"])
        self.desktop.run("xdotool", "mousemove", str(x), str(y), "click", "5")
        app.wait_for_window("QMessageBox", "Value must be number only")
        self.step("medical-refused-wheel-box")
        app.desktop.key("Return")
        app.wait_for_control(screen, "SSDBGrid1", focus=True, current=row,
                             currentColumn=VALUE_COLUMN)
        kinds = [w.get("kind") for w in app.screen.windows()]
        if "QMessageBox" in kinds:
            raise StepFailed(f"a second box is open after the wheel: {kinds}")
        app.expect("the wheel should leave the statistic as it was",
                   lambda: app.screen.control(screen, "Combo1")["text"],
                   lambda shown: shown == statistic)
        self.step("medical-refused-wheel-keys-in-cell")
        app.desktop.key("Escape")
        app.expect("Escape should drop the new reading", rows, lambda r: len(r) == row)

    def check_no_qt_warning(self):
        """Qt's complaint of a selection in a view without its rows, at any
        step of either run."""
        said = self.app.log_path.read_text(errors="replace")
        lines = [line for line in said.splitlines() if "QItemSelectionModel" in line]
        if lines:
            raise StepFailed(f"tavora said on standard error: {lines}")

    def exit_with_a_value_in_the_editor(self):
        """A new reading's value typed and left in its cell's editor; File >
        Exit stores it, with no box."""
        self.value_left_in_editor(MEDICAL_LEFT_IN_EDITOR[1])
        self.step("medical-value-left-at-exit")
        self.exit_program()

    def check_medical_reading(self):
        with sqlite3.connect(self.data / "Profiles.db") as db:
            user = db.execute("SELECT UserID FROM Users WHERE Sample = 0").fetchone()[0]
        with sqlite3.connect(self.data / f"MedCheck{user}.db") as db:
            readings = db.execute('SELECT "Time", Value FROM "Blood Glucose" '
                                  'ORDER BY "Time"').fetchall()
        expected = sorted([*zip(MEDICAL_STORED, (float(r[2]) for r in MEDICAL_READINGS)),
                           *((r[3], float(r[1])) for r in MEDICAL_LEFT_IN_EDITOR)])
        if readings != expected:
            raise StepFailed(f"Blood Glucose holds {readings}, expected {expected}")

    # --- the keyboard in a profile chooser, a maximised journal --------------

    def delete_profiles_by_keyboard(self):
        app, chooser = self.app, "frmDeleteProfile"
        app.menu("f", "mnuDeletePP")
        app.wait_for_form(chooser)
        app.wait_for_control(chooser, "SSDBGrid1", focus=True)
        app.wait_for_control(chooser, "btnDelete", enabled=False)
        app.desktop.key("Down")
        app.wait_for_control(chooser, "btnDelete", enabled=True)
        self.step("delete-profiles-picked-by-key")
        app.desktop.key("Return")
        app.wait_for_window("QMessageBox", "You can't delete the active user")
        self.step("delete-profiles-refused")
        app.desktop.key("Return")
        app.wait_for_form(chooser)
        app.click(chooser, "btnExit")
        app.wait("Delete Profiles to close", lambda: app.screen.form(chooser) is None)

    def maximise_journal(self):
        """A double click on the title bar maximises a window in openbox."""
        app, journal = self.app, "frmDiary"
        app.menu("w", "mnuWindowProgress", "mnuJournalNotes")
        x, y, width, _ = app.wait_for_form(journal)["rect"]
        self.desktop.run("xdotool", "mousemove", str(x + width // 2), str(y - 8),
                         "click", "--repeat", "2", "--delay", "80", "1")
        screen_width = int(SCREEN.split("x")[0])
        window = app.expect("Journal/Notes should be as wide as the screen once maximised",
                            lambda: app.screen.form(journal),
                            lambda w: w if w and w["rect"][2] >= screen_width - 10 else None)
        wx, wy, ww, wh = window["rect"]

        def text_box_fills(rect):
            return (rect is not None and rect[0] + rect[2] >= wx + ww - 10
                    and rect[1] + rect[3] >= wy + wh - 10)
        app.expect("the journal's text box should fill the maximised window",
                   lambda: (app.screen.control(journal, "txtJournal") or {}).get("rect"),
                   text_box_fills)
        self.step("journal-maximised")
        app.desktop.key("alt+F4")  # nothing was typed: it closes without a question
        app.wait("Journal/Notes to close", lambda: app.screen.form(journal) is None)

    # --- the printed report -------------------------------------------------

    def print_report(self, day):
        app, dialog = self.app, "RecReport"
        app.menu("f", "mnuReports", "mnuNutritionSummary")
        app.wait_for_form(dialog, "Nutrition Summary Report")
        app.tick(dialog, "sscTextReport")
        app.tick(dialog, "sscBarsReport")
        app.tick(dialog, "ssoBarFlag(0)")  # four bars
        self.step("report-choices")
        app.click(dialog, "Command1(1)")  # PRINT; with no printer each report becomes a PDF
        for title in ("Daily Log", "Health Recorder"):
            app.wait_for_window("QMessageBox", f'The report "{title}')
            self.step(f"printed-{title.lower().replace(' ', '-')}")
            app.desktop.key("Return")
        app.wait("the report dialog to close", lambda: app.screen.form(dialog) is None)

        name = " ".join(NAME)
        self.check_printout("Daily Log", [
            f"Daily Log ({day} To {day}) {name}", "Apples, raw, with skin", "Bananas, raw",
            "Lunch", "1 cup, mashed", f"Total calories for {day} {CALORIES}"])
        self.check_printout("Health Recorder", [
            f"Health Recorder {name}", "1740 (Target)", f"{CALORIES} (Consumed)", "Fat", "Carbs",
            "Protein", "Alcohol"])

    def check_printout(self, title, words):
        pdfs = [p for p in self.printouts.glob("*.pdf") if p.name.startswith(title)]
        if len(pdfs) != 1:
            found = sorted(p.name for p in self.printouts.glob("*.pdf"))
            raise StepFailed(f"expected one printout of {title} in {self.printouts}: {found}")
        # Kept beside the screenshots, to be looked at.
        shutil.copyfile(pdfs[0], self.screenshots / f"{title.lower().replace(' ', '-')}.pdf")
        info = subprocess.run(["pdfinfo", str(pdfs[0])], capture_output=True, text=True,
                              check=True).stdout
        if re.search(r"^Pages:\s+1$", info, re.M) is None:
            raise StepFailed(f"the {title} printout should have one page:\n{info}")
        text = " ".join(subprocess.run(["pdftotext", "-layout", str(pdfs[0]), "-"],
                                       capture_output=True, text=True, check=True).stdout.split())
        missing = [w for w in words if w not in text]
        if missing:
            raise StepFailed(f"the {title} printout lacks {missing}:\n{text}")

    # --- ending, the files, and starting again ------------------------------

    def exit_program(self):
        self.app.menu("f", "mnuExit")
        self.app.wait_for_exit()
        self.log("ended")

    def check_database(self, recorded=RECORDED):
        with sqlite3.connect(self.data / "Profiles.db") as db:
            # The sample profiles that ship in a new user database aside.
            users = db.execute("SELECT UserID, FirstName, LastName, Gender, Password "
                               "FROM Users WHERE Sample = 0").fetchall()
            if [u[1:4] for u in users] != [(*NAME, "F")]:
                raise StepFailed(f"Users holds {users}")
            user, password = users[0][0], users[0][4]
            if not password or PASSWORD in password:
                raise StepFailed(f"the password is stored as {password!r}, not as a hash")
            profile = db.execute("SELECT Weight, WeightGoal, TargetHR, TargetCal FROM UserProfile "
                                 "WHERE UserID = ?", (user,)).fetchall()
            rows = db.execute("SELECT FoodCode, Notes FROM UserRecorder WHERE UserID = ? "
                              "ORDER BY FoodCode", (user,)).fetchall()
        if profile != [(160, 140, 135, 1740)]:
            raise StepFailed(f"UserProfile holds {profile}")
        if rows != recorded:
            raise StepFailed(f"UserRecorder holds {rows}, expected {recorded}")

    def sign_in(self):
        app = self.app
        app.wait_for_form("frmGetProfile")
        app.wait_for_control("frmGetProfile", "cboNames", text=" ".join(NAME), focus=True)
        self.step("chooser")
        app.desktop.key("Return")  # Load/Open
        app.wait_for_form("frmGetPassword", " ".join(NAME))
        app.type_into("frmGetPassword", "txtPassword", PASSWORD, secret=True)
        self.step("password")
        app.desktop.key("Return")  # OK
        self.wait_for_signed_in()
        self.step("signed-in")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program-folder", required=True, type=pathlib.Path)
    parser.add_argument("--screenshots", required=True, type=pathlib.Path)
    args = parser.parse_args()
    args.screenshots.mkdir(parents=True, exist_ok=True)
    for old in [*args.screenshots.glob("*.png"), *args.screenshots.glob("*.pdf")]:
        old.unlink()
    try:
        FirstDay(args.program_folder.resolve(), args.screenshots).run()
    except StepFailed as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
