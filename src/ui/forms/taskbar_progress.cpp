#include "ui/forms/taskbar_progress.h"

#include <objbase.h>
#include <shobjidl.h>

namespace sm::forms {

TaskbarProgress::~TaskbarProgress() {
  if (list_) list_->Release();
  if (comInitialised_) CoUninitialize();
}

ITaskbarList3* TaskbarProgress::List() {
  if (tried_) return list_;
  tried_ = true;
  // S_FALSE (already initialised on this thread) also needs its CoUninitialize.
  comInitialised_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  void* list = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3, &list))) {
    list_ = static_cast<ITaskbarList3*>(list);
    if (FAILED(list_->HrInit())) {
      list_->Release();
      list_ = nullptr;
    }
  }
  return list_;
}

void TaskbarProgress::Show(HWND wnd, unsigned done, unsigned total) {
  if (ITaskbarList3* list = List()) {
    list->SetProgressState(wnd, TBPF_NORMAL);
    list->SetProgressValue(wnd, done, total);
  }
}

void TaskbarProgress::Clear(HWND wnd) {
  if (ITaskbarList3* list = List()) list->SetProgressState(wnd, TBPF_NOPROGRESS);
}

}  // namespace sm::forms
