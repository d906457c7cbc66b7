#pragma once
// Runs every step, also after one has failed, and raises the first failure afterwards:
// a stroke's end closes the engine's stroke and the repainter whatever went wrong
// before.
#include <exception>

namespace velvorin {

template <class... TSteps>
void RunAllSteps(TSteps&&... Steps) {
  std::exception_ptr first;
  const auto run = [&first](auto& Step) {
    try {
      Step();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  };
  (run(Steps), ...);
  if (first) std::rethrow_exception(first);
}

}  // namespace velvorin
