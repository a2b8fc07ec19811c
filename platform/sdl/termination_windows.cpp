// Windows has no signals: Ctrl-C, Ctrl-Break and a closed console come to a
// console handler, log-off and shut-down to every top-level window. Either
// ends a program as closing its window does. The watcher's thread keeps a
// hidden window of its own for the session's end, so the program's window
// needs nothing of this.
#include <windows.h>

#include <atomic>

#include "platform/sdl/termination.h"

namespace vextron {
namespace {

constexpr wchar_t kWatchClass[] = L"VextronTerminationWatch";
constexpr UINT kTerminate = WM_APP + 1;
// How long a console being closed, or a session ending, waits for the
// program to save and end before Windows ends it anyway (about 5 s).
constexpr DWORD kEndingGraceMillis = 4500;

std::atomic<bool> requested{false};
std::atomic<DWORD> watchThread{0};

void Request() {
  requested = true;
  if (const DWORD thread = watchThread.load()) PostThreadMessageW(thread, kTerminate, 0, 0);
}

BOOL WINAPI ConsoleEvent(DWORD event) {
  Request();
  // Returning from these ends the process at once: the program gets time.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    Sleep(kEndingGraceMillis);
  }
  return TRUE;
}

LRESULT CALLBACK WatchEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_QUERYENDSESSION: Request(); return TRUE;
    case WM_ENDSESSION:
      // The session ends when this returns: the program saves meanwhile.
      if (wParam) {
        Request();
        Sleep(kEndingGraceMillis);
      }
      return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

void BlockTerminationSignals() { SetConsoleCtrlHandler(ConsoleEvent, TRUE); }

bool TerminationRequested() { return requested; }

TerminationWatch::TerminationWatch(std::function<void()> onSignal) {
  const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (ready == nullptr) return;
  thread_ = std::thread([this, ready, onSignal = std::move(onSignal)] {
    WNDCLASSW watchClass{};
    watchClass.lpfnWndProc = WatchEvent;
    watchClass.hInstance = GetModuleHandleW(nullptr);
    watchClass.lpszClassName = kWatchClass;
    RegisterClassW(&watchClass);  // fails harmlessly when registered before
    // Top-level and never shown: message-only windows hear no session end.
    const HWND window = CreateWindowExW(0, kWatchClass, L"", 0, 0, 0, 0, 0, nullptr, nullptr,
                                        watchClass.hInstance, nullptr);
    MSG message;
    // The thread's queue, made before anyone posts to it.
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    // Its id in place of Linux's stop descriptor: a DWORD comes back whole.
    stopFd_ = static_cast<int>(GetCurrentThreadId());
    watchThread = GetCurrentThreadId();
    SetEvent(ready);
    bool told = false;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (message.message == kTerminate && !told) {
        told = true;
        onSignal();
      }
      DispatchMessageW(&message);
    }
    watchThread = 0;
    if (window != nullptr) DestroyWindow(window);
  });
  WaitForSingleObject(ready, INFINITE);
  CloseHandle(ready);
  // Asked for before the watcher was there.
  if (requested) Request();
}

TerminationWatch::~TerminationWatch() {
  if (!thread_.joinable()) return;
  PostThreadMessageW(static_cast<DWORD>(stopFd_), WM_QUIT, 0, 0);
  thread_.join();
}

}  // namespace vextron
