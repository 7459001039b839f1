#pragma once
// A scripted CAD program on the fake window system: a main frame with an MDI client and
// drawing windows, a text window with its prompt and history controls, and just enough
// of a command line to answer variable queries, zooms and the DXF export.
#include <cstdint>
#include <string>
#include <vector>

#include "support/fake_services.h"

namespace sm::fake {

struct FakeCadOptions {
  std::uint32_t pid = 4242;
  WString frameTitle = u"AutoCAD 2015 - [A-101.dwg]";
  WString frameClass = u"Afx:00400000:8:00010003:00000000:01E10B59";
  bool textWindow = true;
  WString textTitle = u"AutoCAD テキスト ウィンドウ - A-101.dwg";
  ScreenRect viewRect{100, 150, 1700, 1050};
};

class FakeCad {
 public:
  struct Drawing {
    Hwnd child = 0;
    Hwnd view = 0;
    WString limMin, limMax;
    std::string dxf;        // what DXFOUT writes for it (empty: nothing is written)
    std::uint32_t colour = 0;
  };

  FakeCad(FakeSystem& sys, FakeCadOptions options = {});

  Hwnd AddDrawing(const WString& caption, std::string dxf = {}, std::uint32_t colour = 0,
                  WString limMin = u"0.0000,0.0000", WString limMax = u"420.0000,297.0000");
  // A child window that is not a drawing view holder (e.g. a tool palette in the client).
  Hwnd AddOtherChild(const WString& caption);
  void Activate(Hwnd child);
  Drawing* Find(Hwnd child);
  Drawing* Active() { return Find(sys_.windows.At(mdiClient).mdiActive); }

  FakeSystem& sys_;
  FakeCadOptions options;
  Hwnd frame = 0, mdiClient = 0, textWnd = 0, cmdLine = 0, history = 0;
  std::vector<Drawing> drawings;
  WString screenSize = u"1600.0000,900.0000";
  std::vector<WString> received;  // every copy-data text, as sent
  int zoomDepth = 0;              // zooms minus ZOOM PRE
  bool writeDxf = true;           // false: the export produces no file in time

 private:
  void OnCommand(const WString& text);
};

}  // namespace sm::fake
