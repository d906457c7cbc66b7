#pragma once
// The handler around every block function: nothing the host raises may reach plug-in
// code. A failure is logged as "{Record} Function" with the exception and the
// function returns its failure value.
#include <exception>

#include "services/Log.h"

namespace velvorin {

template <class TRecord, class TResult, class TBody>
TResult PluginGuardedCall(const char* FunctionName, TResult Failure, TBody&& Body) noexcept {
  try {
    return Body();
  } catch (const std::exception& e) {
    try {
      TLog<TRecord>::Error(e, FunctionName);
    } catch (...) {
    }
  } catch (...) {
    try {
      TLog<TRecord>::Error(FunctionName);
    } catch (...) {
    }
  }
  return Failure;
}

}  // namespace velvorin
