#include "support/fake_cad.h"

namespace sm::fake {

FakeCad::FakeCad(FakeSystem& sys, FakeCadOptions opts) : sys_(sys), options(std::move(opts)) {
  auto& w = sys_.windows;
  frame = w.Add(0, options.frameTitle, options.frameClass, options.pid);
  mdiClient = w.Add(frame, u"", u"MDIClient", options.pid);
  if (options.textWindow) {
    textWnd = w.Add(0, options.textTitle, u"Afx:00400000:b:00010003:00000006:00000000", options.pid);
    const Hwnd pane = w.Add(textWnd, u"", u"Afx:00400000:0", options.pid);
    const Hwnd inner = w.Add(pane, u"", u"Afx:00400000:0", options.pid);
    cmdLine = w.Add(inner, u"", u"Edit", options.pid);
    history = w.Add(inner, u"", u"Edit", options.pid);
    w.At(cmdLine).text = options.idlePrompt;
  }
  w.onCopyData = [this](Hwnd target, const WString& text) {
    if (target == frame) OnCommand(text);
  };
  w.onMdiActivate = [this](Hwnd, Hwnd child) {
    const Drawing* before = Active();
    Activate(child);
    if (activationMs == 0) return;
    staleColour_ = before ? before->colour : 0u;
    halfDrawn_ = false;
    viewReadyAt_ = sys_.clock.NowMs() + activationMs;
    sys_.windows.At(frame).busyUntil = viewReadyAt_;
  };
  sys_.screen.pixelAt = [this](std::int32_t, std::int32_t) { return Shown(sys_.clock.NowMs()); };
  sys_.clock.onAdvance = [this](std::uint64_t now) { Advance(now); };
}

std::uint32_t FakeCad::Shown(std::uint64_t now) {
  if (now < viewReadyAt_) return halfDrawn_ ? HalfDrawn(now) : staleColour_;
  const Drawing* d = Active();
  return d ? d->colour : 0u;
}

void FakeCad::Work(std::uint32_t ms, const WString& busyPrompt, std::function<void()> done) {
  const std::uint64_t now = sys_.clock.NowMs();
  if (ms == 0 && jobs_.empty()) {
    done();
    return;
  }
  const std::uint64_t start = jobs_.empty() ? now : jobs_.back().due;
  jobs_.push_back({start + ms, std::move(done)});
  if (cmdLine && !cancelling_) sys_.windows.At(cmdLine).text = busyPrompt;
}

void FakeCad::Advance(std::uint64_t now) {
  bool finished = false;
  while (!jobs_.empty() && jobs_.front().due <= now) {
    auto done = std::move(jobs_.front().done);
    jobs_.erase(jobs_.begin());
    done();
    finished = true;
  }
  if (finished && jobs_.empty() && cmdLine && !IsValuePrompt()) sys_.windows.At(cmdLine).text = options.idlePrompt;
}

Hwnd FakeCad::AddDrawing(const WString& caption, std::string dxf, std::uint32_t colour, WString limMin,
                         WString limMax) {
  auto& w = sys_.windows;
  Drawing d;
  d.child = w.Add(mdiClient, caption, u"Afx:00400000:b:00010011:00000006:00000000", options.pid);
  d.view = w.Add(d.child, u"", u"Afx:00400000:28:00010003:00000000:00000000", options.pid);
  w.At(d.view).rect = options.viewRect;
  d.limMin = std::move(limMin);
  d.limMax = std::move(limMax);
  d.dxf = std::move(dxf);
  d.colour = colour;
  drawings.push_back(d);
  if (w.At(mdiClient).mdiActive == 0) w.At(mdiClient).mdiActive = d.child;
  return d.child;
}

Hwnd FakeCad::AddOtherChild(const WString& caption) {
  return sys_.windows.Add(mdiClient, caption, u"Afx:00400000:b:00010011:00000006:00000000", options.pid);
}

void FakeCad::Activate(Hwnd child) {
  if (sys_.windows.IsWindow(child) && Find(child)) sys_.windows.At(mdiClient).mdiActive = child;
}

bool FakeCad::IsValuePrompt() {
  return cmdLine && sys_.windows.At(cmdLine).text.find(u'<') != WString::npos;
}

FakeCad::Drawing* FakeCad::Find(Hwnd child) {
  for (auto& d : drawings) {
    if (d.child == child) return &d;
  }
  return nullptr;
}

void FakeCad::OnCommand(const WString& raw) {
  received.push_back(raw);
  if (Busy()) receivedWhileBusy.push_back(raw);
  auto& w = sys_.windows;
  WString text = raw;
  if (!text.empty() && text.front() == u'\003') {
    // A cancel ends a prompt that waits for input; work under way runs to its end.
    if (cmdLine && !Busy()) {
      if (cancelMs == 0) {
        w.At(cmdLine).text = options.idlePrompt;
      } else {
        Work(cancelMs, w.At(cmdLine).text, [this] {
          cancelling_ = false;
          sys_.windows.At(cmdLine).text = options.idlePrompt;
        });
        cancelling_ = true;
      }
    }
    text.erase(0, 1);
  }
  if (text.empty()) return;
  auto append = [&](const WString& line) {
    if (history) w.At(history).text += line + u"\r\n";
  };
  if (text.rfind(u"'SETVAR ", 0) == 0) {
    const WString name = text.substr(8, text.find(u'\r') - 8);
    const bool english = options.english;
    append((english ? u"Command: 'SETVAR " : u"コマンド: 'SETVAR ") + name);
    Work(answerMs, u"'SETVAR " + name, [this, name, english] {
      const Drawing* d = Active();
      if (name == u"SCREENSIZE") {
        const WString readOnly = english ? u" (read only)" : u" (読み込み専用)";
        if (history) sys_.windows.At(history).text += u"SCREENSIZE = " + screenSize + readOnly + u"\r\n";
      } else if (name == u"LIMMIN" || name == u"LIMMAX") {
        const WString value = d ? (name == u"LIMMIN" ? d->limMin : d->limMax) : WString();
        const WString prompt = english ? u"Enter new value for " + name + u" <" + value + u">: "
                                       : name + u" の新しい値を入力 <" + value + u">: ";
        if (cmdLine) sys_.windows.At(cmdLine).text = prompt;
      }
    });
    return;
  }
  if (text.rfind(u"ZOOM", 0) == 0) {
    const bool back = text.rfind(u"ZOOM PRE", 0) == 0;
    zoomDepth += back ? -1 : 1;
    if (redrawMs == 0) return;
    Work(redrawMs, u"ZOOM", [] {});
    halfDrawn_ = true;
    viewReadyAt_ = jobs_.back().due;
    return;
  }
  if (text.rfind(u"DXFOUT\r", 0) == 0) {
    const auto start = 7;
    const auto end = text.find(u'\r', start);
    const WString path = text.substr(start, end - start);
    const Drawing* d = Active();
    if (!writeDxf || !d || d->dxf.empty()) return;
    if (exportMs == 0) {
      sys_.files.files[path] = d->dxf;
      return;
    }
    // Written over the export's time: half the file while the CAD program holds it open.
    sys_.files.files[path] = d->dxf.substr(0, d->dxf.size() / 2);
    sys_.files.heldOpen.insert(path);
    Work(exportMs, u"DXFOUT", [this, path, dxf = d->dxf] {
      sys_.files.files[path] = dxf;
      sys_.files.heldOpen.erase(path);
    });
  }
}

}  // namespace sm::fake
