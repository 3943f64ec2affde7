// The goal guidance arrow. Until the goal chain is built it only remembers whether it is shown.
#pragma once

class GoalAssistAnimation {
  public:
    static GoalAssistAnimation* sharedManager();
    // Hides the arrow (logged).
    void removeAnimation();
    bool shown = false;
};
