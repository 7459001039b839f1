// cadsim: a stand-in for the CAD program. It shows the windows that Sheetmosaic looks for
// (an MFC-style MDI frame with one view per drawing, and a text window with a prompt and a
// history control), takes typed commands through WM_COPYDATA, and writes DXF files.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "core/busy_time.h"
#include "core/command_line.h"
#include "core/dxf_reader.h"
#include "core/dxf_writer.h"
#include "core/host_options.h"
#include "win32/event_log.h"
#include "win32/paint.h"

namespace cadsim {
namespace {

// Class names as MFC builds them ("Afx:<instance>:<class style>:<cursor>:<brush>:<icon>"):
// the locator tests the style part, so the frame carries 8, the text window b, the view 28.
constexpr wchar_t kFrameClassAfx[] = L"Afx:00400000:8:00010003:00000000:01E10B59";
constexpr wchar_t kFrameClassAfxMdi[] = L"AfxMDIFrame140u";
constexpr wchar_t kChildClass[] = L"Afx:00400000:3:00010003:00000006:00000000";
constexpr wchar_t kViewClass[] = L"Afx:00400000:28:00010003:00000000:00000000";
constexpr wchar_t kTextWindowClass[] = L"Afx:00400000:b:00010003:00000006:00000000";
constexpr wchar_t kPanelClass[] = L"AfxWnd140u";
// The history keeps tens of kilobytes of text. A multi-line EDIT re-lays all of it out on
// every change (over a second per command under Wine once the history is long), which
// would stall every sender; this control only stores its text (DefWindowProc answers
// WM_GETTEXT and WM_GETTEXTLENGTH) and paints the last lines that fit.
constexpr wchar_t kHistoryClass[] = L"AfxFrameOrView140u";

constexpr COLORREF kBackgrounds[] = {RGB(33, 40, 48), RGB(72, 24, 24), RGB(20, 56, 36), RGB(40, 32, 80)};
constexpr UINT_PTR kDxfTimerBase = 100;
// --redraw, --activation, --export-time: the prompt shows this while the program works.
constexpr UINT_PTR kBusyTimer = 90;
constexpr UINT kActivationWork = WM_APP + 7;

// The log's name of a keyboard message, or nothing for other messages.
const char* KeyKindName(UINT msg) {
  switch (msg) {
    case WM_KEYDOWN: return "keydown";
    case WM_KEYUP: return "keyup";
    case WM_CHAR: return "char";
    case WM_DEADCHAR: return "deadchar";
    case WM_SYSKEYDOWN: return "syskeydown";
    case WM_SYSKEYUP: return "syskeyup";
    case WM_SYSCHAR: return "syschar";
    case WM_SYSDEADCHAR: return "sysdeadchar";
    case WM_UNICHAR: return "unichar";
    default: return nullptr;
  }
}

const wchar_t* W(const WString& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
WString U(const wchar_t* s) { return WString(reinterpret_cast<const char16_t*>(s)); }

struct DrawingWindow {
  Document doc;
  HWND child = nullptr;
  HWND view = nullptr;
  int tint = 0;
  std::optional<ViewState> shownView;  // while a redraw runs: the picture before it
  std::optional<ViewState> paintedView;  // what the view last painted
};

struct PendingExport {
  WString path;
  std::string bytes;
};

class App : public CommandHost {
 public:
  int Run(HINSTANCE instance, int show);

  // CommandHost
  Document* ActiveDocument() override {
    DrawingWindow* d = Active();
    return d ? &d->doc : nullptr;
  }
  void ViewChanged(Document& doc) override;
  void ExportDxf(Document& doc, const WString& path, const std::string& version, int precision) override;
  void TextChanged() override { UpdateTextControls(); }
  void InputDone(const WString& prompt, const WString& input) override {
    log_.Write("input", JsonLine().Str("prompt", prompt).Str("text", input));
  }

  LRESULT FrameProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT ChildProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT ViewProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT MdiClientProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT TextWindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

  static App* instance_;

 private:
  void RegisterClasses();
  void LoadDrawings();
  void AddDocument(Document doc);
  void CreateTextWindow();
  DrawingWindow* Active();
  DrawingWindow* ByWindow(HWND wnd, bool view);
  void UpdateTitles();
  void UpdateTextControls();
  void OnCopyData(HWND sender, const COPYDATASTRUCT* data);
  void OnControl(const WString& text);
  void WriteExport(const PendingExport& job);
  void ActivateIndex(std::size_t index, const char* source);
  WString TitleFor(const WString& name) const;
  // Timing (see core/timing.h): work that keeps the prompt busy until it is done.
  std::size_t IndexOf(const Document& doc) const;
  void Work(int ms);
  void WorkDone();
  bool Busy() const { return busy_.Busy(GetTickCount64()); }
  // --busy-blocks: the thread stays in the work until it is done, pumping nothing.
  void BlockWhileBusy();
  // Keyboard input (see the README): every key message is logged; characters go to the command line.
  bool OnKeyMessage(const MSG& msg);
  const char* WindowRole(HWND wnd) const;

  HINSTANCE instance_handle_ = nullptr;
  HostOptions options_;
  EventLog log_;
  std::unique_ptr<CommandLine> commandLine_;
  std::vector<std::unique_ptr<DrawingWindow>> drawings_;
  std::vector<std::pair<WString, std::string>> loadErrors_;
  HWND frame_ = nullptr;
  HWND mdiClient_ = nullptr;
  WNDPROC mdiClientDefault_ = nullptr;
  HWND textWindow_ = nullptr;
  HWND prompt_ = nullptr;
  HWND history_ = nullptr;
  WString shownHistory_;
  HWND activeChild_ = nullptr;
  long long copyDataCount_ = 0;
  const char* activationSource_ = nullptr;  // set while the simulator activates a drawing itself
  std::vector<PendingExport> pendingExports_;
  UINT_PTR nextTimer_ = kDxfTimerBase;
  std::vector<std::pair<UINT_PTR, PendingExport>> timers_;
  TimingSchedule schedule_{TimingOptions{}};
  BusyTime busy_;
  // An export being written: half the file is on disk and the handle stays open till done.
  HANDLE heldExport_ = INVALID_HANDLE_VALUE;
  PendingExport heldJob_;
};

App* App::instance_ = nullptr;

LRESULT CALLBACK FrameThunk(HWND w, UINT m, WPARAM wp, LPARAM lp) { return App::instance_->FrameProc(w, m, wp, lp); }
LRESULT CALLBACK ChildThunk(HWND w, UINT m, WPARAM wp, LPARAM lp) { return App::instance_->ChildProc(w, m, wp, lp); }
LRESULT CALLBACK ViewThunk(HWND w, UINT m, WPARAM wp, LPARAM lp) { return App::instance_->ViewProc(w, m, wp, lp); }
LRESULT CALLBACK MdiClientThunk(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return App::instance_->MdiClientProc(w, m, wp, lp);
}
LRESULT CALLBACK TextThunk(HWND w, UINT m, WPARAM wp, LPARAM lp) { return App::instance_->TextWindowProc(w, m, wp, lp); }

LRESULT CALLBACK HistoryProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_SETTEXT) {
    LRESULT r = DefWindowProcW(w, m, wp, lp);
    InvalidateRect(w, nullptr, TRUE);
    return r;
  }
  if (m != WM_PAINT) return DefWindowProcW(w, m, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  RECT rc;
  GetClientRect(w, &rc);
  const int n = GetWindowTextLengthW(w);
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  GetWindowTextW(w, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(n));
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  const int lineHeight = std::max<int>(tm.tmHeight, 1);
  // The last lines that fit, bottom-aligned like a scrolled history.
  int y = rc.bottom - lineHeight;
  std::size_t end = text.size();
  while (y > -lineHeight && end > 0) {
    std::size_t start = text.rfind(L'\n', end - 1);
    start = start == std::wstring::npos ? 0 : start + 1;
    std::size_t len = end - start;
    if (len > 0 && text[start + len - 1] == L'\r') --len;
    TextOutW(dc, 2, y, text.data() + start, static_cast<int>(len));
    y -= lineHeight;
    end = start > 0 ? start - 1 : 0;
  }
  SelectObject(dc, old);
  EndPaint(w, &ps);
  return 0;
}

std::string ReadWholeFile(const WString& path, std::string* error) {
  HANDLE f = CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) {
    *error = "cannot open the file (error " + std::to_string(GetLastError()) + ")";
    return {};
  }
  LARGE_INTEGER size{};
  GetFileSizeEx(f, &size);
  if (size.QuadPart > 256LL * 1024 * 1024) {
    CloseHandle(f);
    *error = "file too large";
    return {};
  }
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD got = 0;
  BOOL ok = bytes.empty() || ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(f);
  if (!ok || got != bytes.size()) *error = "cannot read the file";
  return bytes;
}

UINT CodePageNumber(const std::string& name) {
  // "ANSI_1252" and the like; "ANSI_932" is Shift-JIS.
  if (name.rfind("ANSI_", 0) == 0) {
    UINT cp = static_cast<UINT>(std::atoi(name.c_str() + 5));
    if (cp && IsValidCodePage(cp)) return cp;
  }
  return CP_ACP;
}

WString DecodeCodePage(std::string_view bytes, const std::string& codePage) {
  if (bytes.empty()) return {};
  UINT cp = CodePageNumber(codePage);
  int n = MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return WString(out.begin(), out.end());
}

std::string EncodeAnsi(sm::WStringView text) {
  if (text.empty()) return {};
  const wchar_t* src = reinterpret_cast<const wchar_t*>(text.data());
  int n = WideCharToMultiByte(CP_ACP, 0, src, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_ACP, 0, src, static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::vector<WString> ExpandInputs(const std::vector<WString>& inputs) {
  std::vector<WString> files;
  for (const WString& in : inputs) {
    DWORD attr = GetFileAttributesW(W(in));
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)) {
      std::vector<WString> found;
      WString pattern = in + u"\\*.dxf";
      WIN32_FIND_DATAW fd;
      HANDLE h = FindFirstFileW(W(pattern), &fd);
      if (h != INVALID_HANDLE_VALUE) {
        do {
          if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) found.push_back(in + u"\\" + U(fd.cFileName));
        } while (FindNextFileW(h, &fd));
        FindClose(h);
      }
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else {
      files.push_back(in);
    }
  }
  return files;
}

void App::LoadDrawings() {
  for (const WString& path : ExpandInputs(options_.inputs)) {
    std::string error;
    std::string bytes = ReadWholeFile(path, &error);
    std::shared_ptr<Drawing> drawing;
    if (error.empty()) {
      try {
        ReadOptions ro;
        ro.legacyDecoder = DecodeCodePage;
        drawing = std::make_shared<Drawing>(ReadDxf(bytes, ro));
      } catch (const std::exception& e) {
        error = e.what();
      }
    }
    if (!drawing) {
      loadErrors_.push_back({path, error});
      log_.Write("load_error", JsonLine().Str("path", path).Str("message", error));
      continue;
    }
    Document first = MakeDocument(DrawingCaption(path, 1, options_.copies), drawing);
    log_.Write("drawing", JsonLine()
                              .Str("path", path)
                              .Str("version", drawing->version)
                              .Num("entities", static_cast<long long>(drawing->entities.size()))
                              .Num("primitives", static_cast<long long>(first.scene->items.size())));
    std::shared_ptr<const Scene> scene = first.scene;  // copies share the drawing and its scene
    AddDocument(std::move(first));
    for (int k = 2; k <= options_.copies; ++k) {
      AddDocument(MakeDocument(DrawingCaption(path, k, options_.copies), drawing, scene));
    }
  }
  for (const WString& title : options_.extraTitles) AddDocument(MakeDocument(title, nullptr));
  if (drawings_.empty()) AddDocument(MakeDocument(u"Drawing1.dwg", nullptr));
}

void App::AddDocument(Document doc) {
  auto d = std::make_unique<DrawingWindow>();
  d->doc = std::move(doc);
  DrawingWindow* raw = d.get();
  drawings_.push_back(std::move(d));
  MDICREATESTRUCTW mcs{};
  mcs.szClass = kChildClass;
  mcs.szTitle = W(raw->doc.name);
  mcs.hOwner = instance_handle_;
  mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
  mcs.style = WS_MAXIMIZE | WS_VISIBLE;
  mcs.lParam = reinterpret_cast<LPARAM>(raw);
  raw->child = reinterpret_cast<HWND>(SendMessageW(mdiClient_, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  // A child maximised while it is created has no caption yet when the frame copies it; setting
  // it again makes DefMDIChildProc put " - [name]" on the frame title.
  if (raw->child) SetWindowTextW(raw->child, W(raw->doc.name));
}

DrawingWindow* App::Active() {
  for (auto& d : drawings_)
    if (d->child == activeChild_) return d.get();
  return drawings_.empty() ? nullptr : drawings_.front().get();
}

DrawingWindow* App::ByWindow(HWND wnd, bool view) {
  for (auto& d : drawings_)
    if ((view ? d->view : d->child) == wnd) return d.get();
  return nullptr;
}

WString App::TitleFor(const WString& name) const {
  return options_.titlePrefix + commandLine_->Texts().textWindowWords + u" - " + name;
}

void App::UpdateTitles() {
  DrawingWindow* d = Active();
  if (textWindow_ && d) SetWindowTextW(textWindow_, W(TitleFor(d->doc.name)));
}

void App::UpdateTextControls() {
  if (!prompt_) return;
  SetWindowTextW(prompt_, Busy() ? W(WString(commandLine_->Texts().busyPrompt)) : W(commandLine_->PromptLine()));
  if (commandLine_->History() != shownHistory_) {
    shownHistory_ = commandLine_->History();
    SetWindowTextW(history_, W(shownHistory_));
  }
}

std::size_t App::IndexOf(const Document& doc) const {
  for (std::size_t i = 0; i < drawings_.size(); ++i) {
    if (&drawings_[i]->doc == &doc) return i;
  }
  return 0;
}

void App::Work(int ms) {
  if (ms <= 0) return;
  const std::uint64_t untilIn = busy_.Add(GetTickCount64(), ms);
  log_.Write("busy", JsonLine().Num("ms", ms).Num("until_in", static_cast<long long>(untilIn)));
  // Blocking work ends in BlockWhileBusy, once the message that started it is handled.
  if (!options_.busyBlocks) SetTimer(frame_, kBusyTimer, static_cast<UINT>(untilIn), nullptr);
  UpdateTextControls();
}

void App::BlockWhileBusy() {
  if (!options_.busyBlocks || !Busy()) return;
  // The sender of the command goes on (its SendMessage returns); this thread does not come
  // back to its message loop until the work is done: sends wait, WM_NULL is not answered,
  // and after 5 s the system takes the program for hung.
  if (InSendMessage()) ReplyMessage(TRUE);
  log_.Write("blocked", JsonLine().Num("ms", static_cast<long long>(busy_.Remaining(GetTickCount64()))));
  for (std::uint64_t left = busy_.Remaining(GetTickCount64()); left > 0; left = busy_.Remaining(GetTickCount64())) {
    Sleep(static_cast<DWORD>(left));
  }
  WorkDone();
}

void App::WorkDone() {
  const ULONGLONG now = GetTickCount64();
  if (busy_.Busy(now)) {
    SetTimer(frame_, kBusyTimer, static_cast<UINT>(busy_.Remaining(now)), nullptr);
    return;
  }
  KillTimer(frame_, kBusyTimer);
  for (auto& d : drawings_) {
    if (!d->shownView) continue;
    d->shownView.reset();
    // Painted before the prompt turns idle: the program is done once its picture is.
    InvalidateRect(d->view, nullptr, FALSE);
    UpdateWindow(d->view);
  }
  if (heldExport_ != INVALID_HANDLE_VALUE) {
    const std::size_t half = heldJob_.bytes.size() / 2;
    DWORD written = 0;
    const bool ok = WriteFile(heldExport_, heldJob_.bytes.data() + half, static_cast<DWORD>(heldJob_.bytes.size() - half),
                              &written, nullptr) != 0;
    CloseHandle(heldExport_);
    heldExport_ = INVALID_HANDLE_VALUE;
    log_.Write("dxfout", JsonLine()
                             .Str("path", heldJob_.path)
                             .Num("bytes", static_cast<long long>(heldJob_.bytes.size()))
                             .Bool("ok", ok)
                             .Num("error", ok ? 0 : GetLastError()));
  }
  log_.Write("idle");
  UpdateTextControls();
}

void App::ViewChanged(Document& doc) {
  for (auto& d : drawings_) {
    if (&d->doc != &doc) continue;
    const int redraw = schedule_.RedrawMs(IndexOf(doc));
    if (redraw > 0) {
      // The view keeps its old picture until the redraw is done.
      if (!d->shownView) d->shownView = d->paintedView ? *d->paintedView : d->doc.view;
      Work(redraw);
    } else {
      InvalidateRect(d->view, nullptr, FALSE);
    }
    log_.Write("view", JsonLine()
                           .Str("name", doc.name)
                           .Real("left", doc.view.Left())
                           .Real("bottom", doc.view.Bottom())
                           .Real("right", doc.view.Right())
                           .Real("top", doc.view.Top()));
  }
}

void App::ExportDxf(Document& doc, const WString& path, const std::string& version, int precision) {
  Drawing copy = *doc.drawing;
  copy.limMin = doc.limMin;
  copy.limMax = doc.limMax;
  WriteOptions wo;
  wo.version = version;
  wo.precision = precision;
  wo.codePage = "ANSI_" + std::to_string(GetACP());
  wo.encode = EncodeAnsi;
  PendingExport job{path, WriteDxf(copy, wo)};
  const int exportMs = schedule_.ExportMs(IndexOf(doc), job.bytes.size());
  if (options_.dxfDelayMs <= 0 && exportMs > 0) {
    if (heldExport_ != INVALID_HANDLE_VALUE) {
      busy_.Finish();  // one export at a time: the one before is finished first
      WorkDone();
    }
    // Others may read the half-written file, but nobody can open it exclusively until it is closed.
    heldExport_ = CreateFileW(W(path), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (heldExport_ == INVALID_HANDLE_VALUE) {
      WriteExport(job);
      return;
    }
    DWORD written = 0;
    WriteFile(heldExport_, job.bytes.data(), static_cast<DWORD>(job.bytes.size() / 2), &written, nullptr);
    heldJob_ = std::move(job);
    log_.Write("dxfout_started", JsonLine().Str("path", path).Num("ms", exportMs));
    Work(exportMs);
    return;
  }
  if (options_.dxfDelayMs > 0) {
    UINT_PTR id = nextTimer_++;
    log_.Write("dxfout_scheduled", JsonLine().Str("path", path).Num("delay", options_.dxfDelayMs));
    timers_.push_back({id, std::move(job)});
    SetTimer(frame_, id, static_cast<UINT>(options_.dxfDelayMs), nullptr);
    return;
  }
  WriteExport(job);
}

void App::WriteExport(const PendingExport& job) {
  HANDLE f = CreateFileW(W(job.path), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  bool ok = f != INVALID_HANDLE_VALUE;
  DWORD error = ok ? 0 : GetLastError();
  const std::string_view bytes = job.bytes;
  const std::size_t padAt = options_.padExportMiB > 0 ? PaddingOffset(bytes) : std::string_view::npos;
  const long long size = static_cast<long long>(bytes.size()) +
                         (padAt == std::string_view::npos ? 0 : (static_cast<long long>(options_.padExportMiB) << 20));
  if (ok) {
    auto put = [&](std::string_view piece) {
      DWORD written = 0;
      ok = ok && WriteFile(f, piece.data(), static_cast<DWORD>(piece.size()), &written, nullptr) &&
           written == piece.size();
    };
    if (padAt == std::string_view::npos) {
      put(bytes);
    } else {
      // Written a MiB at a time, so the simulator's own memory stays small.
      put(bytes.substr(0, padAt));
      const std::string padding = CommentPadding(1 << 20);
      for (int i = 0; i < options_.padExportMiB; ++i) put(padding);
      put(bytes.substr(padAt));
    }
    if (!ok) error = GetLastError();
    CloseHandle(f);
  }
  if (!ok) {
    commandLine_->Message(
        CommandTexts::Fill(commandLine_->Texts().cannotWriteDxf, {job.path, sm::FromUtf8(std::to_string(error))}));
  }
  log_.Write("dxfout", JsonLine()
                           .Str("path", job.path)
                           .Num("bytes", size)
                           .Bool("ok", ok)
                           .Num("error", error));
}

void App::ActivateIndex(std::size_t index, const char* source) {
  if (index >= drawings_.size()) return;
  activationSource_ = source;
  SendMessageW(mdiClient_, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(drawings_[index]->child), 0);
  activationSource_ = nullptr;
}

void App::OnControl(const WString& text) {
  log_.Write("control", JsonLine().Str("text", text));
  std::size_t blank = text.find(u' ');
  WString verb = text.substr(0, blank);
  WString arg = blank == WString::npos ? WString() : text.substr(blank + 1);
  if (verb == u"recolor") {
    for (auto& d : drawings_) {
      if (d->doc.name != arg) continue;
      d->tint = (d->tint + 1) % static_cast<int>(std::size(kBackgrounds));
      InvalidateRect(d->view, nullptr, FALSE);
    }
  } else if (verb == u"activate") {
    std::size_t index = 0;
    for (char16_t c : arg) index = c >= u'0' && c <= u'9' ? index * 10 + (c - u'0') : SIZE_MAX / 20;
    ActivateIndex(index, "control");
  } else if (verb == u"minimize") {
    ShowWindow(frame_, SW_MINIMIZE);
  } else if (verb == u"exit") {
    PostMessageW(frame_, WM_CLOSE, 0, 0);
  }
}

void App::OnCopyData(HWND sender, const COPYDATASTRUCT* data) {
  ++copyDataCount_;
  if (options_.hangAfter >= 0 && copyDataCount_ > options_.hangAfter) {
    log_.Write("hang", JsonLine().Num("after", options_.hangAfter));
    for (;;) Sleep(INFINITE);  // stop answering: the sender stays blocked in SendMessage
  }
  WString text;
  if (data && data->lpData && data->cbData >= 2) {
    const char16_t* units = static_cast<const char16_t*>(data->lpData);
    std::size_t count = data->cbData / 2;
    text.assign(units, count);
    std::size_t nul = text.find(u'\0');
    if (nul != WString::npos) text.resize(nul);
  }
  log_.Write("copydata", JsonLine()
                             .Num("dwData", data ? static_cast<long long>(data->dwData) : -1)
                             .Num("cbData", data ? static_cast<long long>(data->cbData) : -1)
                             .Handle("sender", sender)
                             .Str("text", text));
  if (options_.replyDelayMs > 0) Sleep(static_cast<DWORD>(options_.replyDelayMs));
  if (data && data->dwData == 1) {
    commandLine_->Type(text);
    BlockWhileBusy();
  } else if (data && data->dwData == 2) {
    OnControl(text);
  }
  if (options_.exitAfter > 0 && copyDataCount_ >= options_.exitAfter) {
    log_.Write("exit_after", JsonLine().Num("count", copyDataCount_));
    PostMessageW(frame_, WM_CLOSE, 0, 0);
  }
}

const char* App::WindowRole(HWND wnd) const {
  if (wnd == frame_) return "frame";
  if (wnd == mdiClient_) return "mdi_client";
  if (wnd == textWindow_) return "text_window";
  if (wnd == prompt_) return "prompt";
  if (wnd == history_) return "history";
  for (const auto& d : drawings_) {
    if (wnd == d->child) return "drawing";
    if (wnd == d->view) return "view";
  }
  return "other";
}

bool App::OnKeyMessage(const MSG& msg) {
  const char* kind = KeyKindName(msg.message);
  if (!kind) return false;
  const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR || msg.message == WM_DEADCHAR ||
                         msg.message == WM_SYSDEADCHAR;
  JsonLine line;
  line.Str("kind", kind).Num("code", static_cast<long long>(msg.wParam));
  if (character) line.Str("text", WString(1, static_cast<char16_t>(msg.wParam)));
  line.Handle("hwnd", msg.hwnd).Str("window", WindowRole(msg.hwnd)).Num("repeat", static_cast<long long>(msg.lParam & 0xFFFF));
  log_.Write("key", line);
  if (msg.message != WM_CHAR) return false;  // key-downs go on to TranslateMessage, which makes the WM_CHAR
  // Whichever of its windows has the keyboard, what is typed goes to the command line.
  commandLine_->Type(WString(1, static_cast<char16_t>(msg.wParam)));
  BlockWhileBusy();
  return true;
}

LRESULT App::FrameProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      CLIENTCREATESTRUCT ccs{};
      ccs.idFirstChild = 50000;
      mdiClient_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                   WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0, wnd,
                                   nullptr, instance_handle_, &ccs);
      return 0;
    }
    case WM_COPYDATA:
      OnCopyData(reinterpret_cast<HWND>(wp), reinterpret_cast<const COPYDATASTRUCT*>(lp));
      return TRUE;
    case kActivationWork:
      // The user-interface thread is busy: no message, no paint, no WM_NULL answered.
      log_.Write("activation_busy", JsonLine().Num("ms", static_cast<long long>(wp)));
      Sleep(static_cast<DWORD>(wp));
      return 0;
    case WM_TIMER:
      if (wp == kBusyTimer) {
        WorkDone();
        return 0;
      }
      for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->first != wp) continue;
        KillTimer(wnd, wp);
        PendingExport job = std::move(it->second);
        timers_.erase(it);
        WriteExport(job);
        return 0;
      }
      break;
    case WM_CLOSE:
      DestroyWindow(wnd);
      return 0;
    case WM_DESTROY:
      log_.Write("exit");
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefFrameProcW(wnd, mdiClient_, msg, wp, lp);
}

LRESULT App::ChildProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
      auto* mcs = reinterpret_cast<MDICREATESTRUCTW*>(cs->lpCreateParams);
      auto* d = reinterpret_cast<DrawingWindow*>(mcs->lParam);
      d->child = wnd;
      RECT rc;
      GetClientRect(wnd, &rc);
      // No border: the view's window rectangle is the drawing area the capture reads.
      d->view = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, rc.right, rc.bottom,
                                wnd, nullptr, instance_handle_, d);
      break;
    }
    case WM_SIZE:
      if (DrawingWindow* d = ByWindow(wnd, false)) MoveWindow(d->view, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
      break;
    case WM_MDIACTIVATE:
      if (reinterpret_cast<HWND>(lp) == wnd) {
        activeChild_ = wnd;
        UpdateTitles();
      }
      break;
    case WM_CLOSE:
      return 0;  // drawings stay open for the whole run
    default:
      break;
  }
  return DefMDIChildProcW(wnd, msg, wp, lp);
}

LRESULT App::ViewProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCCREATE:
      SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
      break;
    case WM_SIZE:
      if (auto* d = reinterpret_cast<DrawingWindow*>(GetWindowLongPtrW(wnd, GWLP_USERDATA))) {
        SetViewSize(d->doc, LOWORD(lp), HIWORD(lp));
        InvalidateRect(wnd, nullptr, FALSE);
      }
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(wnd, &ps);
      RECT rc;
      GetClientRect(wnd, &rc);
      auto* d = reinterpret_cast<DrawingWindow*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
      if (d && rc.right > 0 && rc.bottom > 0) {
        // Drawn off-screen first, so a screen grab never sees a half-painted view.
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bmp = CreateCompatibleBitmap(dc, rc.right, rc.bottom);
        HGDIOBJ old = SelectObject(mem, bmp);
        if (d->shownView) {
          Document shown = d->doc;
          shown.view = *d->shownView;
          PaintDocument(mem, rc, shown, kBackgrounds[d->tint]);
        } else {
          PaintDocument(mem, rc, d->doc, kBackgrounds[d->tint]);
          d->paintedView = d->doc.view;
        }
        BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
      }
      EndPaint(wnd, &ps);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}

LRESULT App::MdiClientProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_MDIACTIVATE) {
    DrawingWindow* d = ByWindow(reinterpret_cast<HWND>(wp), false);
    log_.Write("mdiactivate", JsonLine()
                                  .Handle("hwnd", reinterpret_cast<HWND>(wp))
                                  .Str("name", d ? d->doc.name : WString())
                                  .Str("source", activationSource_ ? activationSource_ : "message"));
    const int ms = d && !activationSource_ ? schedule_.ActivationMs(IndexOf(d->doc)) : 0;
    if (ms > 0) PostMessageW(frame_, kActivationWork, static_cast<WPARAM>(ms), 0);
  }
  LRESULT result = CallWindowProcW(mdiClientDefault_, wnd, msg, wp, lp);
  if (msg == WM_MDIGETACTIVE) {
    DrawingWindow* d = ByWindow(reinterpret_cast<HWND>(result), false);
    log_.Write("mdigetactive", JsonLine().Handle("result", reinterpret_cast<HWND>(result)).Str("name", d ? d->doc.name : WString()));
  }
  return result;
}

LRESULT App::TextWindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE: {
      // Both panels fill their parents; the prompt line sits under the history.
      HWND outer = GetWindow(wnd, GW_CHILD);
      HWND inner = outer ? GetWindow(outer, GW_CHILD) : nullptr;
      int w = LOWORD(lp), h = HIWORD(lp);
      if (outer) MoveWindow(outer, 0, 0, w, h, TRUE);
      if (inner) MoveWindow(inner, 0, 0, w, h, TRUE);
      if (prompt_) MoveWindow(prompt_, 0, std::max(h - 24, 0), w, 24, TRUE);
      if (history_) MoveWindow(history_, 0, 0, w, std::max(h - 24, 0), TRUE);
      return 0;
    }
    case WM_CLOSE:
      ShowWindow(wnd, SW_HIDE);  // F2 brings it back in the real program; it is never destroyed
      return 0;
    default:
      break;
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}

void App::RegisterClasses() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = instance_handle_;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);

  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = FrameThunk;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = options_.afxMdiFrameClass ? kFrameClassAfxMdi : kFrameClassAfx;
  RegisterClassExW(&wc);

  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ChildThunk;
  wc.lpszClassName = kChildClass;
  RegisterClassExW(&wc);

  wc.style = CS_DBLCLKS | CS_OWNDC;
  wc.lpfnWndProc = ViewThunk;
  wc.hbrBackground = nullptr;
  wc.lpszClassName = kViewClass;
  RegisterClassExW(&wc);

  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = TextThunk;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kTextWindowClass;
  RegisterClassExW(&wc);

  wc.style = 0;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = kPanelClass;
  RegisterClassExW(&wc);

  wc.lpfnWndProc = HistoryProc;
  wc.lpszClassName = kHistoryClass;
  RegisterClassExW(&wc);
}

void App::CreateTextWindow() {
  if (options_.textWindow == TextWindowMode::None) return;
  textWindow_ = CreateWindowExW(0, kTextWindowClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 640, 360,
                                nullptr, nullptr, instance_handle_, nullptr);
  HWND outer = CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, textWindow_,
                               nullptr, instance_handle_, nullptr);
  HWND inner = CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, outer, nullptr,
                               instance_handle_, nullptr);
  prompt_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_READONLY, 0, 0, 0, 0, inner,
                            nullptr, instance_handle_, nullptr);
  history_ = CreateWindowExW(0, kHistoryClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, inner, nullptr,
                             instance_handle_, nullptr);
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageW(prompt_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(history_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // GW_CHILD answers the top of the z-order and GW_HWNDNEXT the next one down: put the
  // prompt on top and the history right under it, whatever the creation order did.
  SetWindowPos(prompt_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(history_, prompt_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  RECT rc;
  GetClientRect(textWindow_, &rc);
  SendMessageW(textWindow_, WM_SIZE, 0, MAKELPARAM(rc.right, rc.bottom));
  if (options_.showTextWindow) ShowWindow(textWindow_, SW_SHOWNOACTIVATE);
}

int App::Run(HINSTANCE instance, int show) {
  instance_handle_ = instance;
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<WString> args;
  for (int i = 1; i < argc; ++i) args.push_back(U(argv[i]));
  LocalFree(argv);
  WString error;
  auto parsed = ParseHostOptions(args, &error);
  if (!parsed) {
    MessageBoxW(nullptr, W(u"cadsim: " + error), L"cadsim", MB_OK | MB_ICONERROR);
    return 2;
  }
  options_ = *parsed;
  schedule_ = TimingSchedule(options_.timing);
  log_.Open(options_.logPath);
  log_.Write("start", JsonLine().Num("pid", GetCurrentProcessId()).Num("acp", GetACP()));
  commandLine_ = std::make_unique<CommandLine>(*this, LanguageOf(options_.textWindow));

  RegisterClasses();
  RECT work{0, 0, 1024, 768};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  int x = options_.x.value_or(work.left), y = options_.y.value_or(work.top);
  int w = options_.width ? options_.width : work.right - work.left;
  int h = options_.height ? options_.height : work.bottom - work.top;
  WString title = options_.frameTitle.value_or(options_.titlePrefix + u"2015");
  frame_ = CreateWindowExW(0, options_.afxMdiFrameClass ? kFrameClassAfxMdi : kFrameClassAfx, W(title),
                           WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, w, h, nullptr, nullptr, instance, nullptr);
  if (!frame_ || !mdiClient_) return 3;
  CreateTextWindow();
  ShowWindow(frame_, options_.minimized ? SW_SHOWMINNOACTIVE : (show == SW_HIDE ? SW_SHOW : SW_SHOWNORMAL));
  UpdateWindow(frame_);

  LoadDrawings();
  if (options_.active >= 0) ActivateIndex(static_cast<std::size_t>(options_.active), "startup");
  activeChild_ = reinterpret_cast<HWND>(SendMessageW(mdiClient_, WM_MDIGETACTIVE, 0, 0));
  UpdateTitles();
  for (const auto& [path, message] : loadErrors_) {
    commandLine_->Message(CommandTexts::Fill(commandLine_->Texts().cannotOpen, {path, sm::FromUtf8(message)}));
  }
  UpdateTextControls();

  // From here on every WM_MDIACTIVATE and WM_MDIGETACTIVE that reaches the MDI client is logged.
  mdiClientDefault_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(mdiClient_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MdiClientThunk)));

  HWND cmdLine = nullptr, history = nullptr;
  if (textWindow_) {
    cmdLine = GetWindow(GetWindow(GetWindow(textWindow_, GW_CHILD), GW_CHILD), GW_CHILD);
    history = GetWindow(cmdLine, GW_HWNDNEXT);
  }
  DrawingWindow* active = Active();
  JsonLine ready;
  ready.Handle("frame", frame_)
      .Handle("mdi_client", mdiClient_)
      .Handle("text_window", textWindow_)
      .Handle("prompt", prompt_)
      .Handle("history", history_)
      .Bool("zorder_ok", cmdLine == prompt_ && history == history_)
      .Num("drawings", static_cast<long long>(drawings_.size()))
      .Str("active", active ? active->doc.name : WString());
  if (active) {
    ready.Handle("view", active->view).Num("view_width", active->doc.view.widthPx).Num("view_height", active->doc.view.heightPx);
  }
  log_.Write("ready", ready);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_NULL && msg.hwnd == frame_) log_.Write("null");
    if (OnKeyMessage(msg)) continue;
    if (!TranslateMDISysAccel(mdiClient_, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return 0;
}

}  // namespace
}  // namespace cadsim

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  static cadsim::App app;
  cadsim::App::instance_ = &app;
  return app.Run(instance, show);
}
