#pragma once
// The progress shown on a window's task-bar button (ITaskbarList3), where Windows offers
// it. Where the task-bar object cannot be made, every call does nothing.
#include <windows.h>

struct ITaskbarList3;

namespace sm::forms {

class TaskbarProgress {
 public:
  TaskbarProgress() = default;
  ~TaskbarProgress();
  TaskbarProgress(const TaskbarProgress&) = delete;
  TaskbarProgress& operator=(const TaskbarProgress&) = delete;

  void Show(HWND wnd, unsigned done, unsigned total);
  void Clear(HWND wnd);

 private:
  // Made on first use: COM on this thread and the task-bar object.
  ITaskbarList3* List();

  bool tried_ = false;
  bool comInitialised_ = false;
  ITaskbarList3* list_ = nullptr;
};

}  // namespace sm::forms
