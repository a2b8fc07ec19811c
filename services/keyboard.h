// The keyboard: the bounded keyboard buffer, key traps, line input, the
// emulated lock-key status and the function-key line.
#pragma once

#include <cstdint>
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

class Keyboard {
 public:
  Keyboard(Screen& screen, MachineClock& clock, Speaker& speaker, KeyModifiers initialLocks);

  // The event side: called by the runtime's pacer for every key event.
  void OnInput(const InputEvent& event);

  // "" when no key is waiting; one character, or character 0 and a scan code.
  std::string ReadKey();

  void TrapKey(int key, std::function<void()> handler);
  // On runs a pending handler before it returns (and again while presses
  // arrive during it); handlers never run at any other time.
  void SetKeyTrap(int key, TrapState state);

  void SetKeyLine(bool shown);

  // Line input: prompt, "? ", echo and editing until Enter.
  std::string ReadLineText(std::string_view prompt);
  int ReadLineInteger(std::string_view prompt);

  // The emulated lock states the programs set through the status byte.
  bool CapsLock() const;
  bool NumLock() const;
  void SetLocks(bool capsLock, bool numLock);
};

}  // namespace vextron
