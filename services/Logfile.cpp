/*
 * Appends lines to one file through a POSIX descriptor opened by the first Write and closed by the
 * destructor. Write holds FLock for a whole line, so OpenLocked and ReportFailureLocked run only
 * under it and lines from different threads never interleave.
 */
#include "services/Logfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velvorin {

TLogfile::TLogfile(std::string FileName) : FFileName(std::move(FileName)) {}

TLogfile::~TLogfile() {
  if (FFile >= 0) close(FFile);
}

void TLogfile::ReportFailureLocked(const char* What, int Error) {
  // FReported stays set for the object's lifetime, so only the first open or write failure reaches
  // stderr.
  if (FReported) return;
  FReported = true;
  std::fprintf(stderr, "Log file %s: cannot %s (%s); lines are dropped\n", FFileName.c_str(), What,
               std::strerror(Error));
}

bool TLogfile::OpenLocked() {
  if (FFile >= 0) return true;
  // Appending: a second run started within the same second adds to the file.
  FFile = open(FFileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (FFile < 0) {
    ReportFailureLocked("open", errno);
    return false;
  }
  return true;
}

bool TLogfile::Write(const std::string& Line) {
  std::lock_guard<std::mutex> guard(FLock);
  if (!OpenLocked()) return false;
  const std::string text = Line + "\r\n";
  const char* p = text.data();
  size_t left = text.size();
  // write may accept fewer bytes than asked; a 10-byte text written as 6 then 4 advances p and
  // loops for the rest.
  while (left > 0) {
    const ssize_t n = ::write(FFile, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ReportFailureLocked("write", errno);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace velvorin
