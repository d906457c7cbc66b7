#pragma once
// Per-class logging record: prefixes each message with "{ClassName} " and hands it
// to the installed engine logger. Verbose messages are dropped without formatting.
#include <exception>
#include <string>

#include "platform/Format.h"
#include "platform/TypeName.h"
#include "tessel/Logger.h"

namespace velvorin {

template <class T>
class TLog {
 public:
  static const std::string& Source() { return TypeNameOf<T>(); }

  static void Error(const std::string& msg) { TTesselLogger::Error(Prefixed(msg)); }
  template <class... A>
  static void Error(const char* fmt, const A&... args) {
    Error(Format(fmt, args...));
  }
  static void Error(const std::exception& e, const std::string& msg) {
    TTesselLogger::Error(&e, Prefixed(msg));
  }

  static void Warning(const std::string& msg) { TTesselLogger::Warning(Prefixed(msg)); }
  template <class... A>
  static void Warning(const char* fmt, const A&... args) {
    Warning(Format(fmt, args...));
  }
  static void Warning(const std::exception& e, const std::string& msg) {
    TTesselLogger::Warning(e, Prefixed(msg));
  }

  static void Info(const std::string& msg) { TTesselLogger::Info(Prefixed(msg)); }
  template <class... A>
  static void Info(const char* fmt, const A&... args) {
    Info(Format(fmt, args...));
  }

  static void Verbose(const std::string&) {}
  template <class... A>
  static void Verbose(const char*, const A&...) {}

 private:
  static std::string Prefixed(const std::string& msg) { return "{" + Source() + "} " + msg; }
};

}  // namespace velvorin
