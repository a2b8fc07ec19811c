/*
 * Keeps a list of opened SDL devices, each with a snapshot of its stick and buttons. The main
 * thread feeds SDL events to HandleEvent, which opens, closes or re-reads devices, while Sample
 * hands a copy of a snapshot to whichever thread asks. The mutex covers changes to the list and
 * the snapshots; opening and closing devices happens outside it.
 */
#include "platform/sdl/sdl_joysticks.h"

#include <algorithm>

namespace vextron {
namespace {

// Sint16 reaches one step further down than up: -32768 / 32767 is just below -1, so it is raised
// to -1.0, while 32767 gives exactly 1.0.
double Normalised(Sint16 value) { return std::max(-1.0, value / 32767.0); }

}  // namespace

SdlJoysticks::SdlJoysticks() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) Add(i);
}

SdlJoysticks::~SdlJoysticks() {
  for (const Device& device : devices_) Close(device);
}

// A controller owns the joystick taken from it, so closing the controller releases both. Closing
// the joystick as well would release it twice.
void SdlJoysticks::Close(const Device& device) {
  if (device.controller != nullptr) {
    SDL_GameControllerClose(device.controller);
  } else {
    SDL_JoystickClose(device.joystick);
  }
}

bool SdlJoysticks::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    // For an added device `which` is a device index; in the other events handled here it is an
    // instance id. Mixing them up would address the wrong device.
    case SDL_JOYDEVICEADDED: Add(event.jdevice.which); return true;
    case SDL_JOYDEVICEREMOVED: Remove(event.jdevice.which); return true;
    case SDL_JOYAXISMOTION: Refresh(event.jaxis.which); return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: Refresh(event.jbutton.which); return true;
    case SDL_CONTROLLERAXISMOTION: Refresh(event.caxis.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: Refresh(event.cbutton.which); return true;
    default: return false;
  }
}

JoystickSample SdlJoysticks::Sample(int index) {
  std::lock_guard lock(mutex_);
  if (index < 0 || index >= static_cast<int>(devices_.size())) return {};
  return devices_[static_cast<size_t>(index)].state;
}

void SdlJoysticks::Add(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // Devices present at start are reported again by their added event. Only
  // this thread changes the list, so it may be read here without the lock.
  for (const Device& device : devices_) {
    if (device.id == id) return;
  }
  Device device;
  device.id = id;
  if (SDL_IsGameController(deviceIndex)) {
    device.controller = SDL_GameControllerOpen(deviceIndex);
    if (device.controller != nullptr) {
      device.joystick = SDL_GameControllerGetJoystick(device.controller);
    }
  }
  // Also reached when a known controller failed to open: it is then used as a plain joystick.
  if (device.joystick == nullptr) device.joystick = SDL_JoystickOpen(deviceIndex);
  if (device.joystick == nullptr) return;
  device.state = Read(device);
  std::lock_guard lock(mutex_);
  devices_.push_back(device);
}

void SdlJoysticks::Remove(SDL_JoystickID id) {
  Device gone;
  {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(devices_.begin(), devices_.end(),
                              [id](const Device& device) { return device.id == id; });
    if (found == devices_.end()) return;
    gone = *found;
    devices_.erase(found);
  }
  // The entry left the list under the lock, so Sample no longer finds it. Later devices move up
  // one place: without the first, the second answers to index 0.
  Close(gone);
}

void SdlJoysticks::Refresh(SDL_JoystickID id) {
  std::lock_guard lock(mutex_);
  for (Device& device : devices_) {
    if (device.id == id) device.state = Read(device);
  }
}

JoystickSample SdlJoysticks::Read(const Device& device) {
  JoystickSample sample;
  sample.present = true;
  if (device.controller != nullptr) {
    SDL_GameController* pad = device.controller;
    sample.x = Normalised(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    sample.y = Normalised(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    sample.button1 = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A) != 0;
    sample.button2 = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B) != 0;
    return sample;
  }
  SDL_Joystick* stick = device.joystick;
  const int axes = SDL_JoystickNumAxes(stick);
  const int buttons = SDL_JoystickNumButtons(stick);
  // Sticks may have fewer than two axes or buttons; what is absent keeps the sample's default.
  if (axes > 0) sample.x = Normalised(SDL_JoystickGetAxis(stick, 0));
  if (axes > 1) sample.y = Normalised(SDL_JoystickGetAxis(stick, 1));
  if (buttons > 0) sample.button1 = SDL_JoystickGetButton(stick, 0) != 0;
  if (buttons > 1) sample.button2 = SDL_JoystickGetButton(stick, 1) != 0;
  return sample;
}

}  // namespace vextron
