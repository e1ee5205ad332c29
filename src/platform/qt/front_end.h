#pragma once

#include <filesystem>
#include <memory>

#include "platform/draw/printer.h"
#include "platform/qt/geometry_map.h"
#include "platform/qt/printing.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/renderer.h"
#include "platform/ui/host.h"

class QApplication;

namespace tavora::qt {

// The Qt desktop program: the application object, the renderer that shows
// every form, the host the screens call and the printer.  While it exists it
// is the program's host.
//
//   qt::FrontEnd frontEnd(argc, argv);
//   frontEnd.setDataFolder(dataFolder);      // printouts go beside it
//   ui::forms().get<frmMain>().show();
//   return frontEnd.run();                   // until the last window closes
class FrontEnd {
  public:
    FrontEnd(int& argc, char** argv);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    QtHost& host() { return *host_; }
    Renderer& renderer() { return *renderer_; }
    PrintService& printing() { return *printing_; }
    // The printer the reports draw on.
    draw::Printer& printer() { return host_->printer(); }

    // PDF printouts go to a "Printouts" folder beside the data folder.
    void setDataFolder(const std::filesystem::path& dataFolder);
    // The picture every window of the program shows as its icon.
    void setProgramIcon(const std::filesystem::path& picture);

    // Runs the event loop until no window is left, or until a handler ended
    // the program (basic::ProgramEnd); returns the exit code.
    int run();

  private:
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<PrintService> printing_;
    std::unique_ptr<QtHost> host_;
    std::unique_ptr<ui::ScopedHost> scopedHost_;
    std::unique_ptr<GeometryMap> geometryMap_;  // only when a test asks for it
};

}  // namespace tavora::qt
