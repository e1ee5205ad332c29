/*
 * Builds the desktop program's parts, runs Qt's event loop and takes the parts down again. The
 * host is given the renderer and the print service, so it is made after both and goes before them.
 * Forms are unloaded while the host is still in place.
 */
#include "platform/qt/front_end.h"

#include <QApplication>
#include <QIcon>

#include "platform/qt/event_delivery.h"

#include "platform/ui/forms.h"

namespace tavora::qt {

FrontEnd::FrontEnd(int& argc, char** argv)
    : app_(std::make_unique<Application>(argc, argv)), renderer_(std::make_unique<Renderer>()) {
    QApplication::setApplicationName(ui::ProgramTitle);
    QApplication::setQuitOnLastWindowClosed(false);  // the renderer knows when the program ends
    // The callback reads host_ when a message comes, so the service can be made first; it must
    // send none until host_ is set.
    printing_ = std::make_unique<PrintService>([this](const std::string& message) {
        host_->messageBox({message, ui::Buttons::OK, ui::Icon::Information});
    });
    host_ = std::make_unique<QtHost>(*renderer_, *printing_);
    scopedHost_ = std::make_unique<ui::ScopedHost>(*host_);
    renderer_->onLastWindowClosed = [] { QCoreApplication::quit(); };
    geometryMap_ = GeometryMap::fromEnvironment(*renderer_);
}

FrontEnd::~FrontEnd() {
    geometryMap_.reset();
    renderer_->finishEnding();
    ui::forms().unloadAll();
    ui::forms().collect();
    scopedHost_.reset();
    host_.reset();
    printing_.reset();
    renderer_.reset();
    // No event loop follows, so objects waiting on deleteLater() are deleted here, while app_
    // still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void FrontEnd::setDataFolder(const std::filesystem::path& dataFolder) {
    auto folder = dataFolder;
    if (!folder.has_filename()) {
        folder = folder.parent_path();  // "…/Data/" names the folder "Data"
    }
    // Without the trim above, /srv/Data/ would give /srv/Data/Printouts instead of /srv/Printouts.
    printing_->setPrintoutsFolder(folder.parent_path() / "Printouts");
}

void FrontEnd::setProgramIcon(const std::filesystem::path& picture) {
    QApplication::setWindowIcon(QIcon(QString::fromStdString(picture.string())));
}

int FrontEnd::run() {
    if (const auto code = renderer_->exitCode()) {
        return *code;  // a handler ended the program before the loop ran
    }
    const int code = QApplication::exec();
    return renderer_->exitCode().value_or(code);
}

}  // namespace tavora::qt
