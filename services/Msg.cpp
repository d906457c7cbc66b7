/*
 * Builds log records. NowLocal turns the realtime clock, broken into local civil time, into a
 * TDateTime whose fraction is the time of day, and ToString turns that fraction back into
 * hh:mm:ss.
 */
#include "services/Msg.h"

#include <time.h>
#include <unistd.h>

#include <cmath>

#include "platform/Format.h"

namespace velvorin {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t Y, unsigned M, unsigned D) {
  // Years start in March here, so January and February count as months of the previous year and a
  // leap day falls at the year's end.
  Y -= M <= 2;
  const int64_t era = (Y >= 0 ? Y : Y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(Y - era * 400);
  const unsigned doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01: Y 1969, era 4, yoe 369, doy 306, doe 135080, and 4*146097+135080-719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr int64_t DateTimeEpochOffset = 25569;  // 1899-12-30 to 1970-01-01 in days

}  // namespace

TDateTime NowLocal() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  const int64_t days = DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                     static_cast<unsigned>(local.tm_mday));
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                         static_cast<double>(ts.tv_nsec) / 1e9;
  // 1970-01-01 at 12:00:00 gives 0+25569 days plus 0.5.
  return static_cast<double>(days + DateTimeEpochOffset) + seconds / 86400.0;
}

uint32_t CurrentThreadId() { return static_cast<uint32_t>(gettid()); }

const char* SeverityWord(TTesselLoggerSeverity Severity) {
  switch (Severity) {
    case TTesselLoggerSeverity::Error:
      return "ERR";
    case TTesselLoggerSeverity::Warning:
      return "WAR";
    case TTesselLoggerSeverity::Info:
      return "INF";
    case TTesselLoggerSeverity::Verbose:
      return "VER";
  }
  return "???";
}

TLogMsg TLogMsg::Create(TTesselLoggerSeverity Severity, uint32_t Thread, std::string Msg) {
  TLogMsg m;
  m.Time = NowLocal();
  m.Severity = Severity;
  m.Thread = Thread;
  m.Msg = std::move(Msg);
  return m;
}

std::string TLogMsg::ToString() const {
  // Time of day in whole seconds; the locale's long time format is "hh:mm:ss".
  double fraction = std::fabs(Time - std::trunc(Time));
  int64_t ms = std::llround(fraction * 86400000.0);
  // The clamp keeps a fraction that rounds up to a full day at 23:59:59 rather than 24:00:00; a
  // fraction of 0.5 gives 43200000 ms and "12:00:00".
  if (ms >= 86400000) ms = 86400000 - 1;
  const int64_t secs = ms / 1000;
  const std::string time = Format("%02d:%02d:%02d", static_cast<int>(secs / 3600),
                                  static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
  return Format("%s [%s] (%.6u) %s", time, SeverityWord(Severity), Thread, Msg);
}

}  // namespace velvorin
