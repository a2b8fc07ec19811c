// Key traps: presses of F1..F10 and the cursor keys remembered per key, and
// their handlers run only where the program asks for them (SetKeyTrap On).
#include "services/costs.h"
#include "services/errors.h"
#include "services/keyboard.h"

namespace vextron {
namespace {

void RequireTrapKey(int key) {
  if (key < 1 || key > 14) IllegalFunctionCall();
}

}  // namespace

bool Keyboard::PressTrap(int key) {
  Trap& trap = traps_[key];
  if (trap.state == TrapState::Off) return false;
  // Several presses before the handler runs count as one.
  trap.pending = true;
  return true;
}

void Keyboard::TrapKey(int key, std::function<void()> handler) {
  RequireTrapKey(key);
  traps_[key].handler = std::move(handler);
  clock_.Spend(costs::kTrapKey);
}

void Keyboard::SetKeyTrap(int key, TrapState state) {
  RequireTrapKey(key);
  // Spent first: presses that arrive meanwhile are seen by this call.
  clock_.Spend(costs::kSetKeyTrap);
  clock_.Observe(clock_.SpendFrom());
  Trap& trap = traps_[key];
  trap.state = state;
  if (state == TrapState::Off) trap.pending = false;
  if (state != TrapState::On || trap.running) return;  // a running handler's loop re-runs it

  while (trap.state == TrapState::On && trap.pending) {
    trap.pending = false;
    if (!trap.handler) continue;
    trap.state = TrapState::Held;
    trap.running = true;
    struct Done {
      Trap& trap;
      ~Done() { trap.running = false; }
    } done{trap};
    // A copy: the handler may attach another one to its key.
    const std::function<void()> handler = trap.handler;
    handler();
    // A press that came while the handler's last service waited (its pacer
    // took input before the wait) is still the handler's: it runs again now,
    // not at the next poll.
    clock_.Observe(clock_.Now());
    clock_.TakeInput();
    // Held only for the handler: On again unless the handler switched it Off.
    if (trap.state != TrapState::Off) trap.state = TrapState::On;
  }
}

}  // namespace vextron
