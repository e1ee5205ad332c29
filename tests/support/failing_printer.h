#pragma once

#include <string>

#include "platform/basic/error.h"
#include "platform/draw/printer.h"
#include "platform/ui/testing/scripted_host.h"

namespace tavora::testsupport {

// A printer that fails on the first page it is handed.
struct FailingPrinterSink : draw::PageSink {
    void pageFinished(const draw::Canvas&) override {
        throw basic::Error(basic::err::PrinterError);
    }
    void documentEnded(const std::string&) override { ++ended; }
    void documentKilled() override { ++killed; }
    int ended = 0;
    int killed = 0;
};

// A scripted host whose printer fails so.
class FailingPrinterHost : public ui::testing::ScriptedHost {
  public:
    draw::Printer& printer() override { return failing; }
    FailingPrinterSink sink;
    draw::Printer failing{sink};
};

}  // namespace tavora::testsupport
