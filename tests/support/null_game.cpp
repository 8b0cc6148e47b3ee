#include "null_game.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "screen_gui.h"

using namespace irr;

namespace {

std::string windowSettings(s32 width, s32 height) {
    // The null device has no X screen to check sizes against.
    unsetenv("DISPLAY");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return "display_type windowed\nscreen_width " + std::to_string(width) + "\nscreen_height " +
           std::to_string(height) + "\n";
}

}  // namespace

NullGame::NullGame(s32 width, s32 height) : dir(windowSettings(width, height)), app(video::EDT_NULL) {}

NullGame::NullGame(s32 width, s32 height, const std::string& missingFolder)
    : dir(windowSettings(width, height), missingFolder), app(video::EDT_NULL) {}

video::ITexture* NullGame::backdrop() const { return app.getBackdropNode()->getMaterial(0).getTexture(0); }

video::ITexture* NullGame::texture(const char* path) const { return device()->getVideoDriver()->getTexture(path); }

bool NullGame::post(const SEvent& event) const { return device()->postEventFromUser(event); }

bool NullGame::mouse(EMOUSE_INPUT_EVENT type, s32 x, s32 y) const {
    SEvent event{};
    event.EventType = EET_MOUSE_INPUT_EVENT;
    event.MouseInput.Event = type;
    event.MouseInput.X = x;
    event.MouseInput.Y = y;
    return post(event);
}

bool NullGame::key(EKEY_CODE code, bool pressedDown) const {
    SEvent event{};
    event.EventType = EET_KEY_INPUT_EVENT;
    event.KeyInput.Key = code;
    event.KeyInput.PressedDown = pressedDown;
    event.KeyInput.Char = code == KEY_SPACE ? L' ' : 0;
    return post(event);
}

void NullGame::click(s32 id) const {
    const core::position2di centre = gui().getElement(id)->getAbsolutePosition().getCenter();
    mouse(EMIE_MOUSE_MOVED, centre.X, centre.Y);
    mouse(EMIE_LMOUSE_PRESSED_DOWN, centre.X, centre.Y);
    mouse(EMIE_LMOUSE_LEFT_UP, centre.X, centre.Y);
}

bool NullGame::waitForTitle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (app.currentState() != ScreenTitle && std::chrono::steady_clock::now() < deadline) {
        app.runFrame();
    }
    return app.currentState() == ScreenTitle;
}

core::position2df projectedPoint(const core::vector3df& point, s32 width, s32 height) {
    const double halfHeightAtOne = std::tan(core::PI64 / 5.0);  // tan(36 degrees)
    const double aspect = static_cast<double>(width) / height;
    const double x = width / 2.0 * (1.0 + point.X / (point.Z * halfHeightAtOne * aspect));
    const double y = height / 2.0 * (1.0 - point.Y / (point.Z * halfHeightAtOne));
    return core::position2df(static_cast<f32>(x), static_cast<f32>(y));
}
