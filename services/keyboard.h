// The keyboard: the bounded keyboard buffer, key traps, line input, the
// emulated lock-key status and the function-key line.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "services/machine_clock.h"
#include "services/platform.h"
#include "services/screen.h"

namespace vextron {

class Speaker;

enum class TrapState { Off, On, Held };

// Trap key numbers.
constexpr int kTrapF9 = 9;
constexpr int kTrapUp = 11;
constexpr int kTrapLeft = 12;
constexpr int kTrapRight = 13;
constexpr int kTrapDown = 14;

// Keys the keyboard buffer holds at most; further keys are dropped.
constexpr int kKeyBufferSize = 15;
// Characters a typed line holds at most.
constexpr int kMaxLineLength = 255;

// The lock keys of the keyboard status byte, as a program starts with them
// or leaves them.
struct LockKeys {
  bool capsLock = false;
  bool numLock = false;
  friend bool operator==(const LockKeys&, const LockKeys&) = default;
};

class Keyboard {
 public:
  Keyboard(Screen& screen, MachineClock& clock, Speaker& speaker, KeyModifiers initialLocks);

  // The event side: called by the runtime's pacer for every key event, which
  // was pressed at emulated `moment` (-1: now).
  void OnInput(const InputEvent& event, int64_t moment = -1);

  // "" when no key is waiting; one character, or character 0 and a scan code.
  std::string ReadKey();
  // ReadKey until a key comes.
  std::string WaitForKey();

  // For polling loops: the poll that began at emulated `pollStart` read the
  // buffer, found no key and changed nothing but the time. Of the same polls
  // that follow it, those that would all find nothing, since no input can
  // arrive before they end, pass at once: at most `most`. Returns how many.
  int64_t RepeatEmptyPoll(int64_t pollStart, int64_t most);

  void TrapKey(int key, std::function<void()> handler);
  // On runs a pending handler before it returns (and again while presses
  // arrive during it); handlers never run at any other time.
  void SetKeyTrap(int key, TrapState state);

  void SetKeyLine(bool shown);

  // Line input: prompt, "? ", echo and editing until Enter.
  std::string ReadLineText(std::string_view prompt);
  int ReadLineInteger(std::string_view prompt);

  // What the program is doing with the keyboard, for the game controller:
  // whether the trap of `key` is not Off, whether a line is being typed, and
  // when the program last looked at the keyboard buffer (emulated time).
  bool Trapping(int key) const { return traps_[key].state != TrapState::Off; }
  bool CollectingLine() const { return collectingLine_; }
  int64_t LastReadMicros() const { return lastReadMicros_; }

  // The emulated lock states the programs set through the status byte.
  bool CapsLock() const;
  bool NumLock() const;
  void SetLocks(bool capsLock, bool numLock);

 private:
  struct Trap {
    std::function<void()> handler;
    TrapState state = TrapState::Off;
    bool pending = false;
    bool running = false;  // its handler is on the stack
  };

  void OnKeyDown(const InputEvent& event, int64_t moment);
  void OnText(const InputEvent& event);
  // A press of trap key `key`: true when the trap consumed it.
  bool PressTrap(int key);
  void PushKey(std::string key);
  void PushBreak(int64_t moment);
  std::string PopKey();
  // One line as typed, edited on the screen; ends at Enter.
  std::string CollectLine();

  Screen& screen_;
  MachineClock& clock_;
  Speaker& speaker_;
  std::array<Trap, 15> traps_{};  // 1..14; element 0 unused
  std::deque<std::string> buffer_;
  bool capsLock_;
  bool numLock_;
  // The key-down just handled stands for its key completely: the text event
  // the platform sends after it is not a character of its own.
  bool swallowText_ = false;
  bool collectingLine_ = false;
  int64_t lastReadMicros_ = 0;
};

// The code page 437 character for a Unicode code point, or -1 if it has none
// among the printable characters (32..126, 128..255).
int Cp437FromUnicode(char32_t codePoint);

}  // namespace vextron
