/*
 * Runs the splash as a single 2500 ms timer. Entering arms it, leaving or firing stops it, and
 * firing asks for the title screen.
 */
#include "gui/splash_screen.h"

#include "gui/screen_images.h"

using namespace irr;

namespace {

const u32 SplashDurationMs = 2500;

}  // namespace

const char* SplashScreen::image() const { return SplashImage; }

void SplashScreen::enter(u32 now) { timer.start(now, SplashDurationMs, TimerSplashEnd); }

void SplashScreen::leave() { timer.stop(); }

std::optional<u32> SplashScreen::msUntilTimer(u32 now) const {
    // Nothing while the timer is stopped, since msUntilExpiry() has no meaning then.
    return timer.isRunning() ? std::optional<u32>(timer.msUntilExpiry(now)) : std::nullopt;
}

Reaction SplashScreen::onTimer(u32 /*now*/) {
    timer.stop();
    Reaction reaction;
    reaction.next = ScreenTitle;
    return reaction;
}
