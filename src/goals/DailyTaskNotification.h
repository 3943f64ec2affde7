// The toast that slides down from the top edge each time a daily task advances: the task's icon
// and title and its bar running from the count before to the count after. It lives 2.5 s and
// removes itself; one made for a task that does not exist shows nothing and goes after 0.25 s.
#pragma once

#include <string>

#include "engine/node.h"

namespace engine {
class Label;
class ProgressTimer;
}  // namespace engine

class DailyTaskNotification : public engine::Node {
  public:
    // Already running; the caller adds it to a parent.
    static DailyTaskNotification* create(int dayIndex, int taskIndex);
    using engine::Node::init;
    virtual bool init(int dayIndex, int taskIndex);

    // The task bar of the toast and the task rows: a bar over `image` that fills from the left.
    static engine::ProgressTimer* createTaskBar(const std::string& image, float percent);
    // count / required in whole per cent (0 for a task without a required count).
    static int percentOf(int count, int required);

    std::string getTypeName() const override { return "DailyTaskNotification"; }

    int toastDayIndex = -1;
    int toastTaskIndex = -1;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Label* countLabel = nullptr;
};
