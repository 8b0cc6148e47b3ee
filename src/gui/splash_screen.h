#pragma once

#include "gui/one_shot_timer.h"
#include "gui/screen.h"

// The developer's splash: its image alone, no controls, for two and a half
// seconds from its first frame; input does nothing here.
class SplashScreen : public Screen {
public:
    const char* image() const override;
    bool drawsControls() const override { return false; }
    void layOut(const Stage&) override {}
    // Called once the first splash frame is on screen: the time counts from there.
    void enter(irr::u32 now) override;
    void leave() override;
    Reaction onEvent(const irr::SEvent&) override { return {}; }
    std::optional<irr::u32> msUntilTimer(irr::u32 now) const override;
    // The splash has had its time: the title follows.
    Reaction onTimer(irr::u32 now) override;

private:
    OneShotTimer timer;
};
