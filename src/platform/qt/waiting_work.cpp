#include "platform/qt/waiting_work.h"

#include <QMetaObject>
#include <algorithm>
#include <utility>

#include "platform/qt/event_delivery.h"

namespace tavora::qt {

WaitingWork::WaitingWork(std::function<void(const std::function<void()>&)> run)
    : run_(std::move(run)) {}

void WaitingWork::add(QObject* owner, std::function<void()> work) {
    work_.push_back({owner, std::move(work), next_++});
    postRun();
}

void WaitingWork::postRun() {
    Level& level = levels_.back();
    if (level.runPosted) {
        return;
    }
    level.runPosted = true;
    const std::size_t depth = levels_.size();
    QMetaObject::invokeMethod(
        &lifetime_,
        [this, depth] {
            // A run that a loop opened since took, or one whose loop has
            // ended: the level that ends posts its outer level's run again.
            if (depth == levels_.size()) {
                levels_.back().runPosted = false;
                run();
            }
        },
        Qt::QueuedConnection);
}

bool WaitingWork::hasWork() const {
    const std::uint64_t first = levels_.back().firstWork;
    return !work_.empty() && work_.back().number >= first;
}

std::optional<WaitingWork::Work> WaitingWork::takeNext() {
    const std::uint64_t first = levels_.back().firstWork;
    const auto it = std::find_if(work_.begin(), work_.end(),
                                 [first](const Work& w) { return w.number >= first; });
    if (it == work_.end()) {
        return std::nullopt;
    }
    Work next = std::move(*it);
    work_.erase(it);
    return next;
}

void WaitingWork::run() {
    if (Application::delivering() != QEvent::None) {
        Level& level = levels_.back();
        if (hasWork() && !level.runPosted) {
            level.runPosted = true;
            Application::whenDeliveryEnds([this] {
                levels_.back().runPosted = false;
                postRun();
            });
        }
        return;
    }
    while (auto next = takeNext()) {
        if (next->owner) {
            run_(next->work);
        }
    }
}

void WaitingWork::runLevel(std::uint64_t firstWork, int inputDepth,
                           const std::function<void()>& loop) {
    {
        const Application::Level asideDeliveries;
        levels_.push_back({firstWork, inputDepth, false});
        struct Ended {
            std::vector<Level>& levels;
            ~Ended() { levels.pop_back(); }
        } ended{levels_};
        if (hasWork()) {
            postRun();
        }
        loop();
    }
    // A run posted for the outer level may have been taken inside the loop.
    levels_.back().runPosted = false;
    if (hasWork()) {
        postRun();
    }
}

void WaitingWork::tell(const std::string& text, std::function<void()> show) {
    if (Application::delivering() == QEvent::None) {
        show();
        return;
    }
    const Box box{Application::deliveryNumber(), text};
    if (std::find(boxes_.begin(), boxes_.end(), box) != boxes_.end()) {
        return;
    }
    boxes_.push_back(box);
    // Owned by the work itself: a box whose screen is gone by then still
    // shows, over the window that has the keys or the main window.
    add(&lifetime_, [this, box, show = std::move(show)] {
        std::erase(boxes_, box);
        show();
    });
}

}  // namespace tavora::qt
