// The platform's two sides: events the desktop sends, as the program's
// thread receives them; pictures handed over; waits; the window's own keys.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "tests/sdl/png_reading.h"
#include "tests/sdl/sdl_session.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

SDL_Event KeyDown(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod = KMOD_NONE,
                  bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = keycode;
  event.key.keysym.mod = mod;
  return event;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

Frame Picture(uint32_t colour) {
  Frame frame;
  frame.pixels.assign(320 * 200, colour);
  frame.border = 0x0000AA;
  frame.shiftPixels = 8;
  return frame;
}

TEST(SdlPlatform, KeysReachTheProgramWithModifiersAndRepeat) {
  testing::SdlSession sdl;
  sdl.Input();
  struct Case {
    SDL_Event event;
    bool delivered;
    Key key;
  };
  const std::vector<Case> cases = {
      {KeyDown(SDL_SCANCODE_F9, SDLK_F9), true, Key::F9},
      {KeyDown(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, true), true, Key::Left},
      {KeyDown(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL | KMOD_CAPS), true, Key::LetterC},
      {KeyDown(SDL_SCANCODE_KP_4, SDLK_LEFT, KMOD_NUM), true, Key::Keypad4},
      {KeyDown(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_RCTRL), true, Key::Pause},
      // The window's own keys stay with the window.
      {KeyDown(SDL_SCANCODE_F11, SDLK_F11), false, Key::F11},
      {KeyDown(SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, true), false, Key::F11},
      {KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), false, Key::Enter},
      {KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN), true, Key::Enter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.event.key.keysym.sym));
    sdl.Send(c.event);
    const std::vector<InputEvent> input = sdl.Input();
    if (!c.delivered) {
      EXPECT_TRUE(input.empty());
      continue;
    }
    ASSERT_EQ(input.size(), 1u);
    EXPECT_EQ(input[0].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(input[0].key, c.key);
    EXPECT_EQ(input[0].repeat, c.event.key.repeat != 0);
    EXPECT_EQ(input[0].mods.ctrl, (c.event.key.keysym.mod & KMOD_CTRL) != 0);
    EXPECT_EQ(input[0].mods.capsLock, (c.event.key.keysym.mod & KMOD_CAPS) != 0);
    EXPECT_EQ(input[0].mods.numLock, (c.event.key.keysym.mod & KMOD_NUM) != 0);
  }
}

TEST(SdlPlatform, TypedTextArrivesInOrderBehindItsKey) {
  testing::SdlSession sdl;
  sdl.Input();
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "\xC3\xA9", sizeof text.text.text);  // é as typed
  SDL_Event key = KeyDown(SDL_SCANCODE_E, SDLK_e);
  SDL_PushEvent(&key);
  SDL_PushEvent(&text);
  sdl.platform.WaitAndPump(0);
  const std::vector<InputEvent> input = sdl.Input();
  ASSERT_EQ(input.size(), 2u);
  EXPECT_EQ(input[0].type, InputEvent::Type::KeyDown);
  EXPECT_EQ(input[0].key, Key::Other);
  EXPECT_EQ(input[1].type, InputEvent::Type::Text);
  EXPECT_EQ(input[1].text, "\xC3\xA9");
}

TEST(SdlPlatform, ClosingTheWindowQuitsOnceAndEndsAWait) {
  testing::SdlSession sdl;
  sdl.Input();
  // Without a close, a wait lasts its time.
  const int64_t shortWait = sdl.platform.MonotonicMicros() + 2'000;
  sdl.platform.WaitUntil(shortWait);
  EXPECT_GE(sdl.platform.MonotonicMicros(), shortWait);

  const int64_t longWait = sdl.platform.MonotonicMicros() + 60'000'000;
  std::thread program([&] { sdl.platform.WaitUntil(longWait); });
  sdl.Send(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  sdl.Send(quit);
  program.join();
  EXPECT_LT(sdl.platform.MonotonicMicros(), longWait);
  const std::vector<InputEvent> input = sdl.Input();
  ASSERT_EQ(input.size(), 1u);
  EXPECT_EQ(input[0].type, InputEvent::Type::Quit);
}

// The dummy driver has no wait of its own: the platform sleeps on its own
// signal, which a key pushed from another thread or a picture handed over
// must end.
TEST(SdlPlatform, ALongWaitForEventsEndsWhenAKeyOrAPictureArrives) {
  testing::TempWorkDir dir(false);
  testing::SdlSession sdl;
  sdl.Input();
  SDL_Event key = KeyDown(SDL_SCANCODE_F9, SDLK_F9);
  const auto keyArrived = [&] { return !sdl.Input().empty(); };
  struct Case {
    const char* what;
    std::function<void()> before;  // on this thread, before the wait
    std::function<void()> send;    // on another thread, 20 ms into it
    std::function<bool()> arrived;
  };
  const std::vector<Case> cases = {
      {"key", [] {}, [&] { SDL_PushEvent(&key); }, keyArrived},
      // What the platform sees when the sending thread is held up between
      // SDL's announcement of the key and its entry in the queue.
      {"key held up on its way",
       [&] {
         SDL_PushEvent(&key);
         SDL_FlushEvent(SDL_KEYDOWN);
       },
       [&] {
         std::this_thread::sleep_for(std::chrono::milliseconds(400));
         SDL_PeepEvents(&key, 1, SDL_ADDEVENT, 0, 0);
       },
       keyArrived},
      {"picture", [] {}, [&] { sdl.platform.Present(Picture(0x55FF55)); },
       [&] { return !sdl.platform.SavePicture().empty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    const int64_t start = sdl.platform.MonotonicMicros();
    const auto elapsed = [&] { return sdl.platform.MonotonicMicros() - start; };
    std::thread sender([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      c.send();
    });
    bool arrived = false;
    while (!arrived && elapsed() < 10'000'000) {
      sdl.platform.WaitAndPump(30'000);
      arrived = c.arrived();
    }
    sender.join();
    EXPECT_TRUE(arrived);
    EXPECT_LT(elapsed(), 10'000'000) << "slept through it";
  }
}

// An event SDL takes back after announcing it (it drops superseded window
// sizes, say) must not keep the platform looking for it.
TEST(SdlPlatform, AnEventTakenBackIsNotAwaitedForever) {
  testing::SdlSession sdl;
  sdl.Input();
  SDL_Event key = KeyDown(SDL_SCANCODE_F9, SDLK_F9);
  SDL_PushEvent(&key);
  SDL_FlushEvent(SDL_KEYDOWN);
  // Looked for a while: afterwards a wait is a wait again, not a look every
  // millisecond.
  const int64_t start = sdl.platform.MonotonicMicros();
  while (sdl.platform.MonotonicMicros() - start < 3'000'000) sdl.platform.WaitAndPump(100);
  int pumps = 0;
  const int64_t after = sdl.platform.MonotonicMicros();
  while (sdl.platform.MonotonicMicros() - after < 1'000'000) {
    sdl.platform.WaitAndPump(100);
    ++pumps;
  }
  EXPECT_LE(pumps, 20);
  EXPECT_TRUE(sdl.Input().empty());
}

TEST(SdlPlatform, MinimisedWindowIsNotVisible) {
  testing::SdlSession sdl;
  EXPECT_TRUE(sdl.platform.DisplayVisible());
  struct Case {
    Uint8 event;
    bool visible;
  };
  for (const Case& c : std::vector<Case>{{SDL_WINDOWEVENT_MINIMIZED, false},
                                         {SDL_WINDOWEVENT_RESTORED, true},
                                         {SDL_WINDOWEVENT_HIDDEN, false},
                                         {SDL_WINDOWEVENT_SIZE_CHANGED, false},
                                         {SDL_WINDOWEVENT_SHOWN, true},
                                         {SDL_WINDOWEVENT_EXPOSED, true}}) {
    SCOPED_TRACE(static_cast<int>(c.event));
    sdl.Send(WindowEvent(c.event));
    EXPECT_EQ(sdl.platform.DisplayVisible(), c.visible);
  }
}

TEST(SdlPlatform, PrintScreenSavesTheLatestPictureShown) {
  testing::TempWorkDir dir(false);
  testing::SdlSession sdl("dummy", "VTR1");
  // Nothing shown yet: nothing to save.
  sdl.Send(KeyDown(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN));
  EXPECT_FALSE(dir.Exists("VTR10001.PNG"));
  sdl.platform.Present(Picture(0x55FF55));
  sdl.platform.Present(Picture(0xFF55FF));  // replaces the first before it was shown
  sdl.platform.WaitAndPump(0);
  sdl.Send(KeyDown(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN));
  sdl.Send(KeyDown(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_NONE, true));
  EXPECT_TRUE(sdl.Input().empty());
  ASSERT_TRUE(dir.Exists("VTR10001.PNG"));
  EXPECT_FALSE(dir.Exists("VTR10002.PNG"));  // a held key saves once
  EXPECT_EQ(testing::ReadPng("VTR10001.PNG", 320, 200), Picture(0xFF55FF).pixels);
  // The next picture goes to the next number.
  sdl.platform.Present(Picture(0x5555FF));
  sdl.platform.WaitAndPump(0);
  EXPECT_EQ(sdl.platform.SavePicture(), "VTR10002.PNG");
}

TEST(SdlPlatform, KnowsWhereItsProgramLives) {
  testing::SdlSession sdl;
  const std::string directory = sdl.platform.ProgramDirectory();
  EXPECT_TRUE(
      std::filesystem::exists(std::filesystem::path(directory) / os::ProgramFileName("sdl_tests")));
}

}  // namespace
}  // namespace vextron
