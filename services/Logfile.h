#pragma once
// One log file: lines appended whole, one write per line, from any thread.
#include <mutex>
#include <string>

namespace velvorin {

class TLogfile {
 public:
  // Remembers the name; the file is opened (created or appended to) by the first line.
  explicit TLogfile(std::string FileName);
  ~TLogfile();
  TLogfile(const TLogfile&) = delete;
  TLogfile& operator=(const TLogfile&) = delete;

  const std::string& FileName() const { return FFileName; }

  // Writes line and CR LF; the line is in the file when this returns. A line that
  // cannot be written is dropped (the first failure is reported on stderr) and
  // false returned: logging never fails the code that logged.
  bool Write(const std::string& Line);

 private:
  bool OpenLocked();
  void ReportFailureLocked(const char* What, int Error);

  std::string FFileName;
  std::mutex FLock;
  int FFile = -1;
  bool FReported = false;
};

}  // namespace velvorin
