// Tavora's entry point.  Until the start-up sequence takes over, the program
// shows the sample form over an empty main window and ends when it closes.
#include "platform/qt/front_end.h"
#include "platform/ui/forms.h"
#include "platform/ui/sample/sample_form.h"

namespace {

class frmMainWindow : public tavora::ui::Form {
  public:
    frmMainWindow() : Form("frmZLTMain", tavora::ui::FormKind::MdiMain) {
        setCaption("Tavora");
        move(0, 0, 9540, 7250);
        setBackColor(tavora::ui::rgb(107, 107, 230));
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace tavora;
    qt::FrontEnd frontEnd(argc, argv);

    auto& mainWindow = ui::forms().get<frmMainWindow>();
    mainWindow.show();
    auto& sample = ui::forms().get<ui::sample::frmSample>();
    sample.onUnload = [&mainWindow](bool&) { mainWindow.unload(); };
    sample.show();

    return frontEnd.run();
}
