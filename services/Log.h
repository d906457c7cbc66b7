/*
 * Sends Error, Warning and Info messages to the static TTesselLogger functions after prefixing
 * them with the type name of T. Each format overload runs Format on its arguments and then takes
 * the plain string overload's path, so the prefix is added exactly once.
 */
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

  static void Error(const std::string& Msg) { TTesselLogger::Error(Prefixed(Msg)); }
  template <class... A>
  static void Error(const char* Fmt, const A&... Args) {
    Error(Format(Fmt, Args...));
  }
  // The exception is handed to the logger next to the prefixed text.
  static void Error(const std::exception& E, const std::string& Msg) {
    TTesselLogger::Error(&E, Prefixed(Msg));
  }

  static void Warning(const std::string& Msg) { TTesselLogger::Warning(Prefixed(Msg)); }
  template <class... A>
  static void Warning(const char* Fmt, const A&... Args) {
    Warning(Format(Fmt, Args...));
  }
  static void Warning(const std::exception& E, const std::string& Msg) {
    TTesselLogger::Warning(E, Prefixed(Msg));
  }

  static void Info(const std::string& Msg) { TTesselLogger::Info(Prefixed(Msg)); }
  template <class... A>
  static void Info(const char* Fmt, const A&... Args) {
    Info(Format(Fmt, Args...));
  }

  static void Verbose(const std::string&) {}
  template <class... A>
  static void Verbose(const char*, const A&...) {}

 private:
  // With Source() returning "TFoo" and Msg "ready", the text handed on is "{TFoo} ready".
  static std::string Prefixed(const std::string& Msg) { return "{" + Source() + "} " + Msg; }
};

}  // namespace velvorin
