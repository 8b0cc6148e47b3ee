/*
 * Runs the whole game on Irrlicht's null video device inside a GameWorkingDir, with a window and
 * clock owned by the test, so a test decides how many turns the loop takes. The launch hands the
 * app a device factory that stores the device and window back into the NullGame; tests then read
 * that device. Screens are told apart by which GUI elements are visible or by the backdrop's
 * texture. Input is injected by posting mouse and key events straight to the device.
 */
#include "null_game.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "gui/gui_ids.h"

using namespace irr;

namespace {

std::string windowSettings(s32 width, s32 height) {
    return "display_type windowed\nscreen_width " + std::to_string(width) + "\nscreen_height " +
           std::to_string(height) + "\n";
}

// The screen size is unknown (0 x 0), as on a display the game cannot ask:
// the settings' size is taken as it is.
Launch nullLaunch(NullGame& game) {
    // The factory and the clock both capture the NullGame by reference and fill in its device and
    // window, so the game must outlive the app built from this launch.
    return {"data/settings.dat",
            [&game](const DeviceRequest& request) {
                const core::dimension2du size(static_cast<u32>(request.window.width),
                                              static_cast<u32>(request.window.height));
                game.device =
                    createDevice(video::EDT_NULL, size, 32, request.window.fullscreen, false, false, nullptr);
                // The window reads game.clock, and that clock is also what the launch's third
                // entry returns.
                auto window = std::make_unique<NullWindow>(game.clock);
                game.window = window.get();
                // GameDevice takes ownership of the window; game.window stays only a plain pointer
                // to it.
                return GameDevice(std::move(window), game.device);
            },
            [&game] { return game.clock.now; }};
}

bool visible(const gui::IGUIElement* element) { return element && element->isVisible(); }

}  // namespace

NullGame::NullGame(s32 width, s32 height) : dir(windowSettings(width, height)), app(nullLaunch(*this)) {}

NullGame::NullGame(s32 width, s32 height, const std::string& missing)
    : dir(windowSettings(width, height), missing), app(nullLaunch(*this)) {}

// Each call grants the window `count` turns before running the app.
void NullGame::turns(int count) {
    window->allowTurns(count);
    app.run();
}

gui::IGUIElement* NullGame::element(s32 id) const {
    return device->getGUIEnvironment()->getRootGUIElement()->getElementFromId(id, true);
}

// The checks run in a fixed order, menu then options then sheet, and the first visible marker
// wins. With none visible, the backdrop decides between the title and the splash.
ScreenState NullGame::screen() const {
    if (visible(element(GuiIdStart)))
        return ScreenMenu;
    if (visible(element(GuiIdMusicOn)))
        return ScreenOptions;
    if (visible(element(GuiIdBrawnPlus)))
        return ScreenCharacterSheet;
    // The driver caches textures by path, so comparing pointers tells whether the backdrop is the
    // title image. Any other backdrop counts as the splash.
    return backdrop() == texture("images/title_screen.png") ? ScreenTitle : ScreenSplash;
}

// The first mesh node the scene manager finds is taken to be the backdrop.
scene::IMeshSceneNode* NullGame::backdropNode() const {
    return static_cast<scene::IMeshSceneNode*>(device->getSceneManager()->getSceneNodeFromType(scene::ESNT_MESH));
}

video::ITexture* NullGame::backdrop() const { return backdropNode()->getMaterial(0).getTexture(0); }

video::ITexture* NullGame::texture(const char* path) const { return device->getVideoDriver()->getTexture(path); }

bool NullGame::post(const SEvent& event) const { return device->postEventFromUser(event); }

bool NullGame::mouse(EMOUSE_INPUT_EVENT type, s32 x, s32 y) const {
    SEvent event{};
    event.EventType = EET_MOUSE_INPUT_EVENT;
    event.MouseInput.Event = type;
    event.MouseInput.X = x;
    event.MouseInput.Y = y;
    return post(event);
}

bool NullGame::key(EKEY_CODE code, bool pressedDown, bool shift) const {
    SEvent event{};
    event.EventType = EET_KEY_INPUT_EVENT;
    event.KeyInput.Key = code;
    event.KeyInput.PressedDown = pressedDown;
    event.KeyInput.Shift = shift;
    // Only Space carries a character (' '); every other key posts character 0.
    event.KeyInput.Char = code == KEY_SPACE ? L' ' : 0;
    return post(event);
}

// A click is a move, a press and a release, all at the element's centre.
void NullGame::click(s32 id) const {
    const core::position2di centre = element(id)->getAbsolutePosition().getCenter();
    mouse(EMIE_MOUSE_MOVED, centre.X, centre.Y);
    mouse(EMIE_LMOUSE_PRESSED_DOWN, centre.X, centre.Y);
    mouse(EMIE_LMOUSE_LEFT_UP, centre.X, centre.Y);
}

// This gives up after 1000 turns and reports whether the title was reached.
bool NullGame::waitForTitle() {
    for (int turn = 0; turn < 1000 && screen() != ScreenTitle; ++turn) {
        turns(1);
    }
    return screen() == ScreenTitle;
}

// This matches X exactly, with no tolerance. The result is sorted by descending Y, so the highest
// node in the scene comes first.
std::vector<scene::ISceneNode*> textNodesAt(scene::ISceneManager* scene, f32 x) {
    core::array<scene::ISceneNode*> texts;
    scene->getSceneNodesFromType(scene::ESNT_TEXT, texts);
    std::vector<scene::ISceneNode*> found;
    for (u32 i = 0; i < texts.size(); ++i) {
        if (texts[i]->getPosition().X == x)
            found.push_back(texts[i]);
    }
    std::sort(found.begin(), found.end(),
              [](scene::ISceneNode* a, scene::ISceneNode* b) { return a->getPosition().Y > b->getPosition().Y; });
    return found;
}

// This projects a view-space point with a vertical half-angle of PI/5 (36 degrees). At 1920 x
// 1200, the point (0, 0, 10) lands at (960, 600), and a point with Y = Z·tan(36°) lands at y = 0,
// the top edge.
core::position2df projectedPoint(const core::vector3df& point, s32 width, s32 height) {
    const double halfHeightAtOne = std::tan(core::PI64 / 5.0);  // tan(36 degrees)
    const double aspect = static_cast<double>(width) / height;
    const double x = width / 2.0 * (1.0 + point.X / (point.Z * halfHeightAtOne * aspect));
    const double y = height / 2.0 * (1.0 - point.Y / (point.Z * halfHeightAtOne));
    return core::position2df(static_cast<f32>(x), static_cast<f32>(y));
}
