#include "platform/callback_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace sm {
namespace {

// Stands in for EnumWindows: a C callback over a list, stopping at the first false. The
// callback type is noexcept, as the system's code is to an exception: one that escaped the
// callback would end the test program.
using EnumCallback = int (*)(int item, void* param) noexcept;

struct SystemEnumeration {
  std::vector<int> items;
  bool returned = false;
  void Run(EnumCallback callback, void* param) {
    for (int item : items) {
      if (!callback(item, param)) break;
    }
    returned = true;
  }
};

struct Walk {
  CallbackGuard guard;
  int throwAt = -1, stopAt = -1;
  std::vector<int> visited;

  static int Thunk(int item, void* param) noexcept {
    auto* self = static_cast<Walk*>(param);
    return self->guard.Run([&] {
      self->visited.push_back(item);
      if (item == self->throwAt) throw std::runtime_error("visit " + std::to_string(item));
      return item != self->stopAt;
    });
  }
};

TEST(CallbackGuard, ExceptionStopsTheEnumerationAndIsRaisedAfterItReturns) {
  SystemEnumeration system{{1, 2, 3, 4}};
  Walk walk;
  walk.throwAt = 2;
  system.Run(&Walk::Thunk, &walk);
  EXPECT_TRUE(system.returned);
  EXPECT_EQ(walk.visited, (std::vector<int>{1, 2}));
  try {
    walk.guard.RethrowAfterEnumeration();
    FAIL() << "the visit's exception was lost";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "visit 2");
  }
  // Raised once: the guard is clean for the next enumeration.
  EXPECT_NO_THROW(walk.guard.RethrowAfterEnumeration());
}

TEST(CallbackGuard, VisitsGoOnUntilOneSaysStop) {
  SystemEnumeration system{{1, 2, 3, 4}};
  Walk walk;
  walk.stopAt = 3;
  system.Run(&Walk::Thunk, &walk);
  EXPECT_EQ(walk.visited, (std::vector<int>{1, 2, 3}));
  EXPECT_NO_THROW(walk.guard.RethrowAfterEnumeration());
}

// A system enumeration that ignores the callback's answer must not visit again after a throw.
TEST(CallbackGuard, NoVisitAfterAThrowEvenWhenTheSystemGoesOn) {
  Walk walk;
  walk.throwAt = 1;
  for (int item : {1, 2, 3}) Walk::Thunk(item, &walk);
  EXPECT_EQ(walk.visited, (std::vector<int>{1}));
  EXPECT_THROW(walk.guard.RethrowAfterEnumeration(), std::runtime_error);
}

}  // namespace
}  // namespace sm
