#include "support/fake_cad.h"

namespace sm::fake {

namespace {
constexpr char16_t kIdlePrompt[] = u"コマンド: ";
}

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
    w.At(cmdLine).text = kIdlePrompt;
  }
  w.onCopyData = [this](Hwnd target, const WString& text) {
    if (target == frame) OnCommand(text);
  };
  w.onMdiActivate = [this](Hwnd, Hwnd child) { Activate(child); };
  sys_.screen.pixelAt = [this](std::int32_t, std::int32_t) {
    const Drawing* d = Active();
    return d ? d->colour : 0u;
  };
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

FakeCad::Drawing* FakeCad::Find(Hwnd child) {
  for (auto& d : drawings) {
    if (d.child == child) return &d;
  }
  return nullptr;
}

void FakeCad::OnCommand(const WString& raw) {
  received.push_back(raw);
  auto& w = sys_.windows;
  WString text = raw;
  if (!text.empty() && text.front() == u'\003') {
    if (cmdLine) w.At(cmdLine).text = kIdlePrompt;
    text.erase(0, 1);
  }
  if (text.empty()) return;
  auto append = [&](const WString& line) {
    if (history) w.At(history).text += line + u"\r\n";
  };
  if (text.rfind(u"'SETVAR ", 0) == 0) {
    const WString name = text.substr(8, text.find(u'\r') - 8);
    append(u"コマンド: 'SETVAR " + name);
    const Drawing* d = Active();
    if (name == u"SCREENSIZE") {
      append(u"SCREENSIZE = " + screenSize + u" (読み込み専用)");
    } else if (name == u"LIMMIN" || name == u"LIMMAX") {
      const WString value = d ? (name == u"LIMMIN" ? d->limMin : d->limMax) : WString();
      if (cmdLine) w.At(cmdLine).text = name + u" の新しい値を入力 <" + value + u">: ";
    }
    return;
  }
  if (text.rfind(u"ZOOM PRE", 0) == 0) {
    --zoomDepth;
    return;
  }
  if (text.rfind(u"ZOOM", 0) == 0) {
    ++zoomDepth;
    return;
  }
  if (text.rfind(u"DXFOUT\r", 0) == 0) {
    const auto start = 7;
    const auto end = text.find(u'\r', start);
    const WString path = text.substr(start, end - start);
    const Drawing* d = Active();
    if (writeDxf && d && !d->dxf.empty()) sys_.files.files[path] = d->dxf;
  }
}

}  // namespace sm::fake
