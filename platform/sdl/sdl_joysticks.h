// The joysticks: opened and closed on the main thread as SDL reports them,
// their state kept as a snapshot the program's thread reads. The first
// device connected is joystick A, the second joystick B.
#pragma once

#include <SDL.h>

#include <mutex>
#include <vector>

#include "services/platform.h"

namespace vextron {

class SdlJoysticks {
 public:
  SdlJoysticks();  // opens the devices already connected
  ~SdlJoysticks();
  SdlJoysticks(const SdlJoysticks&) = delete;
  SdlJoysticks& operator=(const SdlJoysticks&) = delete;

  // --- main thread
  // True when the event concerned a joystick (and was handled here).
  bool HandleEvent(const SDL_Event& event);

  // --- any thread
  JoystickSample Sample(int index);

 private:
  struct Device {
    SDL_JoystickID id = -1;
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;  // set for a known game controller
    JoystickSample state;
  };

  void Add(int deviceIndex);
  void Remove(SDL_JoystickID id);
  void Refresh(SDL_JoystickID id);
  static JoystickSample Read(const Device& device);
  static void Close(const Device& device);

  std::mutex mutex_;
  std::vector<Device> devices_;  // in the order they were connected
};

}  // namespace vextron
