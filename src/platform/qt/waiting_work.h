#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavora::qt {

// The model's work that Qt's deliveries of events asked for
// (Renderer::afterDelivery), waiting until they are over, and the boxes that
// wait with it.  Each nested loop that runs while the model waits for its
// answer (a box, a modal window, a pop-up menu) is a level: it runs the
// work asked for since it opened, in order, before its first key, and the
// work asked for before it runs when it ends.
class WaitingWork {
  public:
    // `run` runs one piece of work as user input.
    explicit WaitingWork(std::function<void(const std::function<void()>&)> run);

    void add(QObject* owner, std::function<void()> work);
    // Runs this level's work in the order asked, the work that it adds
    // meanwhile too; while Qt is delivering an event at this level, nothing,
    // and the run is posted again once that delivery is over.
    void run();
    // Whether input at `inputDepth` (Renderer::userInput) is the level's
    // own, not input from inside its work: its waiting work runs first.
    bool isOwnInput(int inputDepth) const { return levels_.back().inputDepth == inputDepth; }
    // The number the work asked for next gets.
    std::uint64_t nextNumber() const { return next_; }
    // Runs `loop` as a level whose work is that asked for from `firstWork`
    // on, opened by the input at `inputDepth`.  Qt's deliveries under way
    // are put aside meanwhile (Application::Level).
    void runLevel(std::uint64_t firstWork, int inputDepth, const std::function<void()>& loop);

    // Shows a box (`show`, with `text`) now, or, asked for inside Qt's
    // delivery of an event, as work once that delivery is over; the same
    // text asked for twice in one delivery shows once.
    void tell(const std::string& text, std::function<void()> show);
    // Whether a box asked for inside a delivery has not shown yet.
    bool boxWaiting() const { return !boxes_.empty(); }

  private:
    struct Work {
        QPointer<QObject> owner;
        std::function<void()> work;
        std::uint64_t number;  // in the order asked
    };
    struct Level {
        std::uint64_t firstWork = 0;
        int inputDepth = 0;
        bool runPosted = false;  // a run posted, or waiting for a delivery's end
    };
    struct Box {
        std::uint64_t delivery;
        std::string text;
        bool operator==(const Box&) const = default;
    };

    // Posts a run of this level's work to the event loop, unless one is
    // posted already.
    void postRun();
    std::optional<Work> takeNext();
    bool hasWork() const;

    std::function<void(const std::function<void()>&)> run_;
    std::deque<Work> work_;
    std::uint64_t next_ = 0;
    std::vector<Level> levels_{Level{}};
    std::vector<Box> boxes_;
    QObject lifetime_;  // ends posted runs when the work goes
};

}  // namespace tavora::qt
