// Work a fuzz target does when an input ends, whichever way the input's function returns.
#pragma once

#include <utility>

namespace fuzz {

/// Calls `done` on destruction. The targets that cache what they load clear the cache this way
/// at the end of each input: an input that leaves more allocations than it freed makes libFuzzer
/// run a leak check over the whole heap after it (many times the cost of the input itself).
template <class Done>
class AtEnd {
  public:
    explicit AtEnd(Done done) : _done(std::move(done)) {}
    ~AtEnd() { _done(); }
    AtEnd(const AtEnd&) = delete;
    AtEnd& operator=(const AtEnd&) = delete;

  private:
    Done _done;
};

}  // namespace fuzz
