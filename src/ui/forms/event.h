#pragma once
// A named event slot: the form wires it to one of its handlers, the control fires it.
#include <functional>
#include <utility>

namespace sm::forms {

template <class... Args>
class Event {
 public:
  Event& operator=(std::function<void(Args...)> handler) {
    handler_ = std::move(handler);
    return *this;
  }

  void operator()(Args... args) const {
    if (handler_ && suppressed_ == 0) handler_(args...);
  }

  explicit operator bool() const { return static_cast<bool>(handler_); }

  // Keeps the slot silent while the program itself changes the control.
  class Suppress {
   public:
    explicit Suppress(Event& event) : event_(event) { ++event_.suppressed_; }
    ~Suppress() { --event_.suppressed_; }
    Suppress(const Suppress&) = delete;
    Suppress& operator=(const Suppress&) = delete;

   private:
    Event& event_;
  };

 private:
  std::function<void(Args...)> handler_;
  int suppressed_ = 0;
};

}  // namespace sm::forms
