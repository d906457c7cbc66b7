/*
 * Shared numeric and file-name helpers: clamps and range checks, a rounded point distance and a
 * quadrant-aware angle, UTF-8-aware character replacement, folder comparison, a search for a free
 * name, clearing a read-only flag, and handing addresses to xdg-open. File tests use lstat or stat
 * and open no file. The only process started is the desktop opener, which a detached thread reaps.
 */
#include "services/Common.h"

#include <cmath>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "platform/Folders.h"
#include "platform/Format.h"
#include "services/FastMath.h"
#include "services/Log.h"

extern char** environ;

namespace velvorin {

// Names the log source of these free functions.
class TCommon {};

int32_t ClampInteger(int32_t Value, int32_t Min, int32_t Max) {
  if (Value > Max) return Max;
  if (Value < Min) return Min;
  return Value;
}

float ClampSingle(float Value, float Min, float Max) {
  if (Value >= Min && Value <= Max) return Value;
  if (Value > Max) return Max;
  return Min;
}

uint8_t ClampByte(int32_t Value) { return static_cast<uint8_t>(ClampInteger(Value, 0, 255)); }

uint16_t Clamp16Bit(int32_t Value) { return static_cast<uint16_t>(ClampInteger(Value, 0, 32768)); }

bool InRangeInteger(int32_t A, int32_t B, int32_t C) { return A <= B && B <= C; }

int32_t PointDistance(int32_t Dx, int32_t Dy) {
  // In 64 bits so that far-apart points do not wrap around.
  const int64_t squared = static_cast<int64_t>(Dx) * Dx + static_cast<int64_t>(Dy) * Dy;
  // Example: Dx 3 and Dy 4 give 25, whose square root is 5.
  return static_cast<int32_t>(std::lrint(FastMath.Sqrt(static_cast<float>(squared))));
}

bool CalcAngle(int32_t X, int32_t Y, float& Angle) {
  if (X == 0 || Y == 0) return false;
  // atan gives -90..90 degrees, and the branches move that into its quadrant. X=-1, Y=1 gives -45
  // and then 135. X=-1, Y=-1 gives 45 and then 225. X=1, Y=-1 gives 315.
  const float a = FastMath.RadToDeg(std::atan(static_cast<float>(Y) / static_cast<float>(X)));
  if (X > 0 && Y > 0) {
    Angle = a;
  } else if (X < 0) {
    Angle = 180.0f + a;
  } else {
    Angle = 360.0f + a;
  }
  return true;
}

namespace {

// Splits UTF-8 text into its characters (a lead byte and its continuation bytes).
std::vector<std::string_view> Characters(std::string_view Text) {
  std::vector<std::string_view> chars;
  size_t i = 0;
  while (i < Text.size()) {
    size_t j = i + 1;
    while (j < Text.size() && (static_cast<uint8_t>(Text[j]) & 0xC0) == 0x80) ++j;
    chars.push_back(Text.substr(i, j - i));
    i = j;
  }
  return chars;
}

bool Exists(const std::string& Path) {
  struct stat st;
  // lstat does not follow a symbolic link, so a link whose target is gone still counts as taken.
  return ::lstat(Path.c_str(), &st) == 0;
}

bool HasScheme(const std::string& S, std::string_view Scheme) {
  if (S.size() <= Scheme.size()) return false;
  for (size_t i = 0; i < Scheme.size(); ++i) {
    char c = S[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != Scheme[i]) return false;
  }
  return true;
}

// Folder part of a file name including its trailing "/"; empty for a bare name.
std::string ExtractFilePath(std::string_view FileName) {
  const size_t slash = FileName.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(FileName.substr(0, slash + 1));
}

// The extension with its dot; empty when the name has none.
std::string ExtractFileExt(std::string_view FileName) {
  const size_t dot = FileName.rfind('.');
  const size_t slash = FileName.rfind('/');
  // A dot before the last slash lies in a folder name, so "/a.b/c" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(FileName.substr(dot));
}

}  // namespace

std::string ReplaceInvalidFileNameChars(std::string_view S, std::string_view Extra) {
  const auto extra = Characters(Extra);
  std::string result;
  result.reserve(S.size());
  for (const auto ch : Characters(S)) {
    // The explicit length makes NUL a one-byte view. Whole characters are compared, so each bad
    // character becomes one "_" however many bytes it has.
    bool invalid = ch == "/" || ch == std::string_view("\0", 1);
    for (const auto e : extra) invalid = invalid || ch == e;
    result += invalid ? std::string_view("_") : ch;
  }
  return result;
}

std::string MakeValidFileName(std::string_view S) { return ReplaceInvalidFileNameChars(S); }

bool SameFolder(std::string_view A, std::string_view B) {
  // The folder parts end in "/", so "/a/bc/" does not count as lying in "/a/b/".
  const std::string folderA = ExtractFilePath(A);
  const std::string folderB = ExtractFilePath(B);
  // Tests whether A's folder starts with B's. A bare name B has an empty folder and so matches
  // every A.
  return folderA.compare(0, folderB.size(), folderB) == 0;
}

std::string GetUniqueFileName(const std::string& FileName, bool Always) {
  // Always skips this test, so even a free name gets a suffix.
  if (!Always && !Exists(FileName)) return FileName;
  const std::string folder = ExtractFilePath(FileName);
  const std::string ext = ExtractFileExt(FileName);
  const std::string fullName = ExtractFileName(FileName);
  const std::string name = fullName.substr(0, fullName.size() - ext.size());
  for (int i = 1; i <= 99999; ++i) {
    // Example: if "/t/pic.png" is taken, "/t/pic_1.png" is tried first, then "_2", and so on.
    std::string candidate = folder + Format("%s_%d%s", name, i, ext);
    if (!Exists(candidate)) return candidate;
  }
  // This last name is returned without checking whether it exists.
  return folder + Format("%s_123456789%s", name, ext);
}

bool ClearReadOnly(const std::string& FileName) {
  struct stat st;
  if (::stat(FileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (st.st_mode & S_IWUSR) return false;
  // Masking with 07777 keeps the permission and special bits as they were and only adds owner
  // write.
  return ::chmod(FileName.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool ShellOpen(const std::string& FileName) {
  if (!HasScheme(FileName, "http://") && !HasScheme(FileName, "https://") &&
      !HasScheme(FileName, "mailto:")) {
    TLog<TCommon>::Warning("Refused to open %s", FileName);
    return false;
  }
  std::string program = "xdg-open";
  std::string target = FileName;
  // posix_spawnp takes non-const char pointers, so the arguments are mutable copies. environ
  // passes on the program's environment.
  char* argv[] = {program.data(), target.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    TLog<TCommon>::Warning("Cannot start xdg-open for %s", FileName);
    return false;
  }
  // Reap the opener without making the caller wait for it.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  // True means the opener started, not that it opened the address.
  return true;
}

}  // namespace velvorin
