#pragma once
// The world a capture test works in: the fake platform with a scripted CAD program, the
// main window as the capture sees it, and the shared drawing list and settings.
#include <gtest/gtest.h>

#include <utility>

#include "capture/capture_pass.h"
#include "capture/drawing_activation.h"
#include "support/drawing_docs.h"
#include "support/fake_cad.h"
#include "support/fake_ui.h"

namespace sm::fake {

// One such world; a test that compares two captures builds one of each.
struct CaptureWorld {
  explicit CaptureWorld(FakeCadOptions options = {}) : cad(sys, std::move(options)) {}

  FakeSystem sys;
  FakeCad cad;
  FakeUi ui{sys};
  AcadLink link{sys.windows, sys.clock};
  DwgDocList docs;
  DwgBitmapList bitmaps;
  ShotSettings settings;
  FormFields fields;
  CaptureContext ctx{sys.services, link, ui, docs, bitmaps, settings, fields};
};

// The world as a test fixture, for tests that need one.
class CaptureFixture : public ::testing::Test, protected CaptureWorld {};

}  // namespace sm::fake
