#pragma once
// Clamps, an integer-point distance and angle, and file-name helpers shared by all
// subsystems. File names are compared with letter case respected: on this platform
// "a.png" and "A.png" are two files.
#include <cstdint>
#include <string>
#include <string_view>

namespace velvorin {

int32_t ClampInteger(int32_t Value, int32_t Min, int32_t Max);
// Value when Min <= Value <= Max, else Max when above, else Min (also for NaN).
float ClampSingle(float Value, float Min, float Max);
uint8_t ClampByte(int32_t Value);
// The 16-bit channel range 0..32768 (32768 = full).
uint16_t Clamp16Bit(int32_t Value);
bool InRangeInteger(int32_t A, int32_t B, int32_t C);

// The distance of two integer points rounded to the nearest integer (ties to even).
int32_t PointDistance(int32_t Dx, int32_t Dy);
// False for a vector on an axis; otherwise the angle in degrees in (0, 360), growing
// from the positive x axis toward the positive y axis.
bool CalcAngle(int32_t X, int32_t Y, float& Angle);

// Works on any point record with integer fields X and Y.
struct TPointHelper {
  template <class TPoint>
  static int32_t Distance(const TPoint& P, const TPoint& Q) {
    return PointDistance(Q.X - P.X, Q.Y - P.Y);
  }
};

template <class TPoint>
bool CalcAngle(const TPoint& V, float& Angle) {
  return CalcAngle(V.X, V.Y, Angle);
}

// Characters the platform forbids in a file name ("/" and NUL), and every character
// of Extra, become "_".
std::string ReplaceInvalidFileNameChars(std::string_view S, std::string_view Extra = {});
std::string MakeValidFileName(std::string_view S);

// True when the folder of file name A lies in the folder of file name B or below.
bool SameFolder(std::string_view A, std::string_view B);

// FileName itself when it is free (and Always is false); otherwise the first free
// "name_N.ext" in the same folder for N = 1..99999, else "name_123456789.ext".
std::string GetUniqueFileName(const std::string& FileName, bool Always);

// Makes an existing read-only file writable for its owner; false when the file is
// missing, was writable already, or the change failed.
bool ClearReadOnly(const std::string& FileName);

// Hands a web or mail address (http, https, mailto) to the desktop's opener; any
// other target is refused, so no file is ever executed through here.
bool ShellOpen(const std::string& FileName);

}  // namespace velvorin
