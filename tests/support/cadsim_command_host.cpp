#include "support/cadsim_command_host.h"

#include <memory>

namespace cadsim {

FakeCommandHost::FakeCommandHost() {
  auto d = std::make_shared<Drawing>();
  d->limMin = Point{0, 0};
  d->limMax = Point{420, 297};
  doc = MakeDocument(u"A-101.dwg", d);
  SetViewSize(doc, 1600, 900);
}

}  // namespace cadsim
