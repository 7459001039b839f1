#include "platform/fake/fake_services.h"

#include <algorithm>
#include <cstdio>

namespace sm::fake {

std::string Escape(WStringView text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += c == u'\r' ? std::string("\\r") : std::string(buf);
    } else {
      out += ToUtf8(WStringView(&c, 1));
    }
  }
  return out;
}

std::vector<std::string> EventLog::Whats() const {
  std::vector<std::string> out;
  for (const auto& e : events_) out.push_back(e.what);
  return out;
}

std::vector<std::string> EventLog::Filter(std::initializer_list<const char*> prefixes) const {
  std::vector<std::string> out;
  for (const auto& e : events_) {
    for (const char* p : prefixes) {
      if (e.what.rfind(p, 0) == 0) {
        out.push_back(e.what);
        break;
      }
    }
  }
  return out;
}

void FakeClock::Sleep(std::uint32_t ms) {
  const auto& stopAsked = StopPoll();
  if (!stopAsked) {
    log_.Add(now_, "sleep " + std::to_string(ms));
    now_ += ms;
    return;
  }
  // One entry per pause, as without a poll; a pause that a stop cuts short says so.
  const std::uint64_t start = now_;
  std::uint32_t slept = 0;
  bool cut = false;
  while (slept < ms) {
    if (stopAsked()) {
      cut = true;
      break;
    }
    const std::uint32_t slice = std::min(kStopPollMs, ms - slept);
    now_ += slice;
    slept += slice;
  }
  log_.Add(start, "sleep " + std::to_string(slept) + (cut ? " cut" : ""));
}

Hwnd FakeWindows::Add(Hwnd parent, WString title, WString cls, std::uint32_t pid) {
  const Hwnd h = next_;
  next_ += 4;
  FakeWindow w;
  w.parent = parent;
  w.title = std::move(title);
  w.cls = std::move(cls);
  w.pid = pid;
  windows_[h] = std::move(w);
  if (parent == 0) {
    topLevel_.push_back(h);
  } else {
    windows_.at(parent).children.push_back(h);
  }
  return h;
}

std::vector<Hwnd>& FakeWindows::SiblingsOf(Hwnd wnd) {
  const Hwnd parent = windows_.at(wnd).parent;
  return parent == 0 ? topLevel_ : windows_.at(parent).children;
}

void FakeWindows::Destroy(Hwnd wnd) {
  auto it = windows_.find(wnd);
  if (it == windows_.end() || !it->second.alive) return;
  for (Hwnd child : std::vector<Hwnd>(it->second.children)) Destroy(child);
  it->second.alive = false;
  auto& siblings = SiblingsOf(wnd);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), wnd), siblings.end());
}

void FakeWindows::EnumTopLevel(const std::function<bool(Hwnd)>& visit) {
  for (Hwnd h : std::vector<Hwnd>(topLevel_)) {
    if (!visit(h)) return;
  }
}

void FakeWindows::Walk(Hwnd parent, const std::function<bool(Hwnd)>& visit, bool& go) {
  for (Hwnd h : std::vector<Hwnd>(windows_.at(parent).children)) {
    if (!go) return;
    if (!visit(h)) {
      go = false;
      return;
    }
    Walk(h, visit, go);
  }
}

void FakeWindows::EnumDescendants(Hwnd parent, const std::function<bool(Hwnd)>& visit) {
  if (parent == 0) {
    EnumTopLevel(visit);
    return;
  }
  if (!IsWindow(parent)) return;
  bool go = true;
  Walk(parent, visit, go);
}

WString FakeWindows::WindowText(Hwnd wnd, int capacity) {
  if (!IsWindow(wnd) || capacity <= 0) return WString();
  const auto& t = windows_.at(wnd).title;
  return t.substr(0, static_cast<std::size_t>(capacity - 1));
}

WString FakeWindows::ClassName(Hwnd wnd, int capacity) {
  if (!IsWindow(wnd) || capacity <= 0) return WString();
  return windows_.at(wnd).cls.substr(0, static_cast<std::size_t>(capacity - 1));
}

std::uint32_t FakeWindows::ProcessIdOf(Hwnd wnd) { return IsWindow(wnd) ? windows_.at(wnd).pid : 0; }

Hwnd FakeWindows::RelativeOf(Hwnd wnd, Relative which) {
  if (!IsWindow(wnd)) return 0;
  if (which == Relative::FirstChild) {
    const auto& c = windows_.at(wnd).children;
    return c.empty() ? 0 : c.front();
  }
  const auto& s = SiblingsOf(wnd);
  auto it = std::find(s.begin(), s.end(), wnd);
  return (it == s.end() || it + 1 == s.end()) ? 0 : *(it + 1);
}

bool FakeWindows::IsWindow(Hwnd wnd) {
  auto it = windows_.find(wnd);
  return it != windows_.end() && it->second.alive;
}

bool FakeWindows::IsIconic(Hwnd wnd) { return IsWindow(wnd) && windows_.at(wnd).iconic; }

void FakeWindows::OpenIcon(Hwnd wnd) {
  log_.Add(clock_.NowMs(), "openicon");
  if (IsWindow(wnd)) windows_.at(wnd).iconic = false;
}

bool FakeWindows::SetForegroundWindow(Hwnd wnd) {
  log_.Add(clock_.NowMs(), "foreground " + std::to_string(wnd));
  if (!IsWindow(wnd)) return false;
  foreground_ = wnd;
  return true;
}

bool FakeWindows::GetWindowRect(Hwnd wnd, ScreenRect& rect) {
  if (!IsWindow(wnd)) return false;
  rect = windows_.at(wnd).rect;
  return true;
}

bool FakeWindows::SetCursorPos(std::int32_t x, std::int32_t y) {
  log_.Add(clock_.NowMs(), "cursor " + std::to_string(x) + "," + std::to_string(y));
  cursorX_ = x;
  cursorY_ = y;
  return true;
}

bool FakeWindows::Answers(Hwnd wnd) {
  if (!IsWindow(wnd)) return false;
  if (windows_.at(wnd).hung) {
    log_.Add(clock_.NowMs(), "timeout " + std::to_string(wnd));
    clock_.Sleep(sendTimeoutMs);
    return false;
  }
  return true;
}

std::int64_t FakeWindows::GetTextLength(Hwnd ctl) {
  if (!Answers(ctl)) return 0;
  return static_cast<std::int64_t>(windows_.at(ctl).text.size());
}

WString FakeWindows::GetText(Hwnd ctl, std::int64_t capacity) {
  if (capacity <= 0 || !Answers(ctl)) return WString();
  return windows_.at(ctl).text.substr(0, static_cast<std::size_t>(capacity - 1));
}

bool FakeWindows::SendCopyData(Hwnd target, std::uintptr_t dwData, const char16_t* data, std::uint32_t byteCount) {
  WString text(data, byteCount / 2);
  if (!text.empty() && text.back() == u'\0') text.pop_back();
  log_.Add(clock_.NowMs(), "copydata " + std::to_string(dwData) + " " + std::to_string(byteCount) + " " + Escape(text));
  if (!Answers(target)) return false;
  if (onCopyData) onCopyData(target, text);
  return true;
}

bool FakeWindows::PostNull(Hwnd target) {
  log_.Add(clock_.NowMs(), "postnull");
  return IsWindow(target);
}

Hwnd FakeWindows::MdiGetActive(Hwnd mdiClient) {
  log_.Add(clock_.NowMs(), "mdigetactive");
  if (!Answers(mdiClient)) return 0;
  return windows_.at(mdiClient).mdiActive;
}

bool FakeWindows::MdiActivate(Hwnd mdiClient, Hwnd child) {
  log_.Add(clock_.NowMs(), "mdiactivate " + std::to_string(child));
  if (!Answers(mdiClient)) return false;
  if (onMdiActivate) {
    onMdiActivate(mdiClient, child);
  } else if (IsWindow(child)) {
    windows_.at(mdiClient).mdiActive = child;
  }
  return true;
}

bool FakeWindows::UserLocaleEquals(WStringView a, WStringView b) { return localeEquals ? localeEquals(a, b) : a == b; }

void FakeScreen::Grab(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Bitmap& into) {
  log_.Add(clock_.NowMs(), "grab " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
                               std::to_string(h));
  for (std::int32_t j = 0; j < std::min(h, into.Height()); ++j) {
    for (std::int32_t i = 0; i < std::min(w, into.Width()); ++i) into.SetPixel(i, j, pixelAt(x + i, y + j));
  }
}

bool FakeFiles::Delete(const WString& path) {
  log_.Add(clock_.NowMs(), "delete " + ToUtf8(path));
  if (undeletable.count(path)) return false;
  return files.erase(path) > 0;
}

bool FakeFiles::IsFile(const WString& path) { return files.count(path) > 0 || unreadable.count(path) > 0; }

bool FakeFiles::ReadAll(const WString& path, std::string& bytes, std::string& error) {
  if (unreadable.count(path)) {
    error = "sharing violation";
    return false;
  }
  auto it = files.find(path);
  if (it == files.end()) {
    error = "not found";
    return false;
  }
  bytes = it->second;
  return true;
}

namespace {

// A copy of a file's bytes handed out in pieces; keeps the table's counters up to date.
class FakeReader final : public ByteSource {
 public:
  FakeReader(std::string bytes, WString path, std::size_t failAt, std::size_t& largestRead, int& openReaders)
      : bytes_(std::move(bytes)), path_(std::move(path)), failAt_(failAt), largestRead_(largestRead),
        openReaders_(openReaders) {
    ++openReaders_;
  }
  ~FakeReader() override { --openReaders_; }

  std::size_t Read(char* buffer, std::size_t size) override {
    largestRead_ = std::max(largestRead_, size);
    if (at_ >= failAt_) throw FileError{path_, "read failed"};
    const std::size_t n = std::min({size, bytes_.size() - at_, failAt_ - at_});
    std::copy_n(bytes_.data() + at_, n, buffer);
    at_ += n;
    return n;
  }
  void Rewind() override { at_ = 0; }

 private:
  std::string bytes_;
  WString path_;
  std::size_t failAt_;
  std::size_t at_ = 0;
  std::size_t& largestRead_;
  int& openReaders_;
};

}  // namespace

std::unique_ptr<ByteSource> FakeFiles::OpenRead(const WString& path, std::string& error) {
  log_.Add(clock_.NowMs(), "open " + ToUtf8(path));
  if (unreadable.count(path)) {
    error = "sharing violation";
    return nullptr;
  }
  auto it = files.find(path);
  if (it == files.end()) {
    error = "not found";
    return nullptr;
  }
  auto fail = readFailsAt.find(path);
  const std::size_t failAt = fail == readFailsAt.end() ? static_cast<std::size_t>(-1) : fail->second;
  return std::make_unique<FakeReader>(it->second, path, failAt, largestRead, openReaders);
}

bool FakeFiles::ReplaceAll(const WString& path, const std::string& bytes, std::string& error) {
  if (replaceCalls++ == failReplaceAt) {
    error = "access denied";
    return false;
  }
  files[path] = bytes;
  return true;
}

WString FakeFiles::DecodeAnsi(std::string_view bytes) {
  WString out;
  for (char c : bytes) out += static_cast<char16_t>(static_cast<unsigned char>(c));
  return out;
}

}  // namespace sm::fake
