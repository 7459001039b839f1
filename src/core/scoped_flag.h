#pragma once
// A flag that holds a value for the life of a scope and has its former value back however
// the scope ends, an exception included: a flag left set by a throw would change how
// everything after it behaves (the grid painting every cell as unselected, for one).

namespace sm {

class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag, bool value = true) : flag_(flag), was_(flag) { flag_ = value; }
  ~ScopedFlag() { flag_ = was_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace sm
