// The window's comforts: the volume keys, the remembered level, the focus,
// clicks and controller buttons as input, and the paused title and mark.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "host/host_options.h"
#include "host/window/sdl_host.h"
#include "platform/sdl/pause_mark.h"
#include "tests/sdl/sdl_session.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

// Zeroing the event first leaves every field not set here at zero. The scancode is looked up from
// the keycode in SDL's current layout, so the two agree whichever of them the window reads. Only
// the press is made; the tests send no release after it.
SDL_Event KeyDown(SDL_Keycode keycode, Uint16 mod, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(keycode);
  event.key.keysym.sym = keycode;
  event.key.keysym.mod = mod;
  return event;
}

// SDL delivers typed characters as an event apart from the key press, so a key that types needs
// both. The event holds a fixed array, and SDL_strlcpy cuts a longer text to fit and still ends it
// with a null.
SDL_Event Text(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, text, sizeof event.text.text);
  return event;
}

SDL_Event OfType(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

// The title tests build on this name: "VTR" stands alone, or before " - " and a message.
SdlPlatform::Options Hidden() { return SdlPlatform::WindowOptions("VTR", true); }

// Binary mode brings line ends unchanged. A file that cannot be opened gives an empty string, so a
// search in it fails the check instead of stopping the test.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The cases share one session and must run in this order, each starting from the level the last
// one left: 50, 60, 70, 60, then muted at 60, and 50 with the sound back on.
TEST(Comforts, VolumeKeysStayWithTheWindowAndTellTheHost) {
  SdlPlatform::Options options = Hidden();
  options.host.volume = 50;
  // Declared before the session, and so destroyed after it: the callback holds a reference to this
  // list.
  std::vector<std::pair<int, bool>> told;
  options.onVolumeChanged = [&](int volume, bool muted) { told.emplace_back(volume, muted); };
  testing::SdlSession sdl(options, "dummy");
  sdl.Input();
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    bool repeat;
    const char* text;  // what the desktop sends behind the key
    int level;
    bool muted;
  };
  const std::vector<Case> cases = {
      {SDLK_EQUALS, KMOD_LCTRL, false, "=", 60, false},
      {SDLK_EQUALS, KMOD_LCTRL, true, "=", 70, false},  // held: on it goes
      {SDLK_KP_MINUS, KMOD_RCTRL, false, "-", 60, false},
      {SDLK_m, KMOD_LCTRL, false, nullptr, 60, true},
      {SDLK_m, KMOD_LCTRL, true, nullptr, 60, true},    // a held mute key toggles once
      {SDLK_MINUS, KMOD_LCTRL, false, "-", 50, false},  // a change is heard
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    SDL_Event key = KeyDown(c.key, c.mod, c.repeat);
    SDL_PushEvent(&key);
    // Key and text are both queued before the one pump, so the empty input below shows that
    // neither of the pair got through.
    if (c.text != nullptr) {
      SDL_Event text = Text(c.text);
      SDL_PushEvent(&text);
    }
    sdl.platform.WaitAndPump(0);
    EXPECT_TRUE(sdl.Input().empty()) << "reached the program";
    EXPECT_EQ(sdl.platform.volume().level(), c.level);
    EXPECT_EQ(sdl.platform.volume().muted(), c.muted);
    // For the held mute key this still finds the entry of the case before, (60, true); the count
    // at the end is what shows that no further call came.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), std::make_pair(c.level, c.muted));
    EXPECT_EQ(sdl.platform.windowTitle(),
              std::string("VTR - ") +
                  (c.muted ? "sound muted" : "volume " + std::to_string(c.level) + "%"));
  }
  // The next key's text is the program's again.
  SDL_Event key = KeyDown(SDLK_MINUS, KMOD_NONE);
  // The last case swallowed a "-" too, so sending the same character without Ctrl shows that the
  // swallowing ends with its own key.
  SDL_Event text = Text("-");
  SDL_PushEvent(&key);
  SDL_PushEvent(&text);
  sdl.platform.WaitAndPump(0);
  const std::vector<InputEvent> input = sdl.Input();
  ASSERT_EQ(input.size(), 2u);
  EXPECT_EQ(input[1].text, "-");
  EXPECT_EQ(told.size(), 5u);  // the held mute key told nothing new
}

TEST(Comforts, TheLevelIsKeptForTheNextWindow) {
  testing::TempWorkDir dir(false);
  // The final 1 replaces a value already set, so the test works in its own directory and the
  // user's remembered level neither sways the results nor is overwritten.
  setenv("XDG_STATE_HOME", dir.path().string().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir.path() / "config").string().c_str(), 1);
  const std::filesystem::path state = dir.path() / "vextron" / "state";
  // Nothing kept yet: the defaults, and the first change makes the file.
  EXPECT_EQ(RememberedWindowOptions("VTR1", LoadHostOptions({}).options).host.volume, 100);
  RememberVolume(30, true);
  SdlPlatform::Options next = RememberedWindowOptions("VTR", LoadHostOptions({}).options);
  EXPECT_EQ(next.title, "VTR");
  EXPECT_EQ(next.host.volume, 30);
  EXPECT_TRUE(next.host.muted);
  // What else is remembered stays.
  std::ofstream(state) << "window = 960x720\nfullscreen = yes\nvolume = 30\n";
  // The stream above is a temporary, closed and flushed at the end of its statement, so the file
  // is complete before it is updated here.
  RememberVolume(70, false);
  next = RememberedWindowOptions("VTR", LoadHostOptions({}).options);
  EXPECT_EQ(next.host.volume, 70);
  EXPECT_FALSE(next.host.muted);
  EXPECT_EQ(next.host.windowWidth, 960);
  EXPECT_TRUE(next.host.fullscreen);
  // Looks at the file's text as well as the parsed options: the window line must survive the
  // update word for word.
  EXPECT_NE(ReadText(state).find("window = 960x720"), std::string::npos);
  // The environment belongs to the whole process, so later tests would inherit these paths. The
  // checks above are EXPECTs, which carry on after a failure; a failing ASSERT would return before
  // this cleanup.
  unsetenv("XDG_STATE_HOME");
  unsetenv("XDG_CONFIG_HOME");
}

// The pause setting goes in with the options a session is built from, so each case opens its own.
// An empty expected list means the event must produce no input at all.
TEST(Comforts, FocusClicksAndControllerButtonsAreInput) {
  struct Case {
    const char* what;
    bool pauseOnFocusLoss;
    SDL_Event event;
    std::vector<InputEvent::Type> expected;
  };
  SDL_Event focusLost = OfType(SDL_WINDOWEVENT);
  focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_Event focusGained = OfType(SDL_WINDOWEVENT);
  focusGained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_Event click = OfType(SDL_MOUSEBUTTONDOWN);
  SDL_Event release = OfType(SDL_MOUSEBUTTONUP);
  const std::vector<Case> cases = {
      {"focus lost", true, focusLost, {InputEvent::Type::FocusLost}},
      {"focus lost, not to pause", false, focusLost, {}},
      {"focus gained", true, focusGained, {}},  // never resumes by itself
      {"click", true, click, {InputEvent::Type::Click}},
      {"button released", true, release, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SdlPlatform::Options options = Hidden();
    options.host.pauseOnFocusLoss = c.pauseOnFocusLoss;
    testing::SdlSession sdl(options, "dummy");
    sdl.Input();
    sdl.Send(c.event);
    std::vector<InputEvent::Type> types;
    for (const InputEvent& event : sdl.Input()) types.push_back(event.type);
    EXPECT_EQ(types, c.expected);
  }
}

// SDL's virtual game controller, its buttons numbered as SDL's controller buttons.
TEST(Comforts, ControllerButtonsArriveAsPressesAndReleases) {
  testing::SdlSession sdl(Hidden(), "dummy");
  // The last argument gives the pad no hats, so its directions can come only from the D-pad
  // buttons.
  const int index = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  // SDL sets virtual buttons through an open joystick, not through the device index, so the test
  // needs a handle of its own.
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr);
  // Lets the platform notice the new pad before the first press, and the next line drops whatever
  // input that brought.
  sdl.platform.WaitAndPump(0);
  sdl.Input();
  struct Case {
    int button;
    PadButton expected;
  };
  const std::vector<Case> cases = {
      {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
      {SDL_CONTROLLER_BUTTON_A, PadButton::A},
      {SDL_CONTROLLER_BUTTON_B, PadButton::B},
      {SDL_CONTROLLER_BUTTON_X, PadButton::X},
      {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
      {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::Right},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    std::vector<InputEvent> input;
    for (const bool down : {true, false}) {
      SDL_JoystickSetVirtualButton(pad, c.button, down ? 1 : 0);
      // The controller's events follow the joystick's within a pump or two.
      for (int pump = 0; pump < 10 && input.size() < (down ? 1u : 2u); ++pump) {
        sdl.platform.WaitAndPump(0);
        for (const InputEvent& event : sdl.Input()) input.push_back(event);
      }
    }
    ASSERT_EQ(input.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(input[i].type, InputEvent::Type::PadButton);
      EXPECT_EQ(input[i].button, c.expected);
      EXPECT_EQ(input[i].pressed, i == 0);
    }
  }
  // The guide button means nothing here.
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_GUIDE, 1);
  // Events may trail by a pump, so after only one the input could be empty merely because nothing
  // had arrived yet.
  sdl.platform.WaitAndPump(0);
  sdl.platform.WaitAndPump(0);
  EXPECT_TRUE(sdl.Input().empty());
  // The handle is closed before its device goes, and detaching keeps the pad from showing up in
  // later tests of the same process.
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
}

TEST(Comforts, ThePausedWindowSaysSoInItsTitle) {
  testing::SdlSession sdl(Hidden(), "dummy");
  sdl.platform.ShowPaused(true);
  sdl.platform.WaitAndPump(0);
  EXPECT_EQ(sdl.platform.windowTitle(), "VTR - paused (a key or a click goes on)");
  sdl.platform.ShowPaused(false);
  sdl.platform.WaitAndPump(0);
  EXPECT_EQ(sdl.platform.windowTitle(), "VTR");
}

// The canvas starts out entirely in the border colour, so whatever differs afterwards was drawn by
// the mark.
TEST(Comforts, ThePauseMarkLiesInTheTopBorderStrip) {
  for (const int width : {320, 640}) {
    SCOPED_TRACE(width);
    const CanvasSize canvas = CanvasFor(width, 200);
    const uint32_t border = 0x0000AA;
    std::vector<uint32_t> pixels(static_cast<size_t>(canvas.width) * canvas.height, border);
    DrawPauseMark(canvas, width, border, pixels.data(), canvas.width);
    int marked = 0;
    for (int y = 0; y < canvas.height; ++y) {
      for (int x = 0; x < canvas.width; ++x) {
        if (pixels[static_cast<size_t>(y) * canvas.width + x] == border) continue;
        ++marked;
        EXPECT_LT(y, kBorderPixelsY) << "in the picture at " << x << "," << y;
        EXPECT_EQ(pixels[static_cast<size_t>(y) * canvas.width + x], 0xAAAAAAu);
      }
    }
    // Comes to 24 pixels at width 320 and 48 at 640: the mark grows with the pixels across, while
    // the picture's height stays 200.
    EXPECT_EQ(marked, 2 * 2 * 6 * (width / 320));
  }
  // On a light border the mark is dark.
  const CanvasSize canvas = CanvasFor(320, 200);
  std::vector<uint32_t> pixels(static_cast<size_t>(canvas.width) * canvas.height, 0xFFFFFF);
  DrawPauseMark(canvas, 320, 0xFFFFFF, pixels.data(), canvas.width);
  // One pixel is enough here, in row 1 and column 3: black where the fill was white.
  EXPECT_EQ(pixels[static_cast<size_t>(1) * canvas.width + 3], 0u);
}

}  // namespace
}  // namespace vextron
