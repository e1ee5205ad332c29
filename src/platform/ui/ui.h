#pragma once

// Everything a screen needs of the form and control model.
//
// A screen is a class derived from Form.  Its controls and menus are members
// made by add<Kind>(name[, container]), addArray<Kind>(name) and
// addMenu(name, caption) / MenuItem::add; its constructor sets their design
// properties and connects the event members (onLoad, onClick, onChange ...)
// to its own methods.  Other code reaches the shared instance through
// forms().get<frmX>() (loaded on first use) and asks isFormLoaded("frmX").
// Message boxes, input boxes, modal loops, help, sound, clipboard and
// printer dialogs go through host() (platform/ui/host.h).
//
// A renderer implements Observer (platform/ui/observer.h), registers it with
// addObserver, builds its windows from the model when a form is loaded or
// shown, follows every change it is told of, and passes the user's actions
// back through the user...() methods of forms, controls and menu items.
// Changes it caused come back marked Origin::User; everything else, including
// what event handlers do in reply, is Origin::Code.  Drawings on picture
// boxes and charts live in their canvases; the renderer repaints them after
// each event it passes on and whenever it is told Property::Drawing.
#include "platform/ui/buttons.h"
#include "platform/ui/chart.h"
#include "platform/ui/containers.h"
#include "platform/ui/control.h"
#include "platform/ui/control_array.h"
#include "platform/ui/data_combo.h"
#include "platform/ui/data_control.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/forms.h"
#include "platform/ui/grid.h"
#include "platform/ui/host.h"
#include "platform/ui/images.h"
#include "platform/ui/label.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/list_view.h"
#include "platform/ui/menu.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/range_controls.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/side_bar.h"
#include "platform/ui/tab_strip.h"
#include "platform/ui/text_box.h"
#include "platform/ui/timer.h"
