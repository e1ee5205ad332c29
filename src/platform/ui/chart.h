#pragma once

#include "platform/draw/chart.h"
#include "platform/ui/control.h"

namespace tavora::ui {

// A chart control: the drawing layer's chart, sized to the control.  After
// changing the chart's data or settings a screen calls refresh() so the
// renderer draws it again.
class Chart : public Control {
  public:
    explicit Chart(const ControlInit& init) : Control(init, ControlKind::Chart) {
        setBackColor(colors::White);
    }

    draw::Chart& chart() { return chart_; }
    const draw::Chart& chart() const { return chart_; }
    void refresh() { changed(Property::Drawing); }

  protected:
    void propertyChanged(Property property) override {
        if (property == Property::Width || property == Property::Height) {
            chart_.setSize(width(), height());
        }
    }

  private:
    draw::Chart chart_;
};

}  // namespace tavora::ui
