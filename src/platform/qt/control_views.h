#pragma once

#include <memory>

#include "platform/qt/control_view.h"

namespace tavora::qt {

// Views by family of control kinds; each returns nullptr for kinds it does
// not make.
std::unique_ptr<ControlView> makeButtonView(ui::Control& control, Renderer& renderer);
std::unique_ptr<ControlView> makeTextView(ui::Control& control, Renderer& renderer);
std::unique_ptr<ControlView> makeRangeView(ui::Control& control, Renderer& renderer);
std::unique_ptr<ControlView> makePictureView(ui::Control& control, Renderer& renderer);
std::unique_ptr<ControlView> makeDataView(ui::Control& control, Renderer& renderer);
// Tab strips and side bars; any other kind gets a plain panel.
std::unique_ptr<ControlView> makeNavigationView(ui::Control& control, Renderer& renderer);

}  // namespace tavora::qt
