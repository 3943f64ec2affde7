// The automatic fight's team selection, opened from the start menu's choose-team button. Until
// its screen is built it is a stand-in panel (see StandInPanel.h): it opens over the fight with a
// close button and leaves the scene's team as it is.
#pragma once

#include "panels/StandInPanel.h"

class ChooseTeamMember_Auto : public StandInPanelOf<ChooseTeamMember_Auto> {
  public:
    static constexpr const char* kName = "ChooseTeamMember_Auto";
};
