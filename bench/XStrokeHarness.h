#pragma once
// What a painter feels, measured from outside a program: a private Xvfb whose screen
// lies in a file this process maps (-fbdir), synthetic pointer drags sent through
// XTest at a fixed rate, and the screen polled for the painted stroke's leading edge
// while the drag goes on. Used by the painting latency bench on the real program and
// on its peer, a trivial Qt canvas, alike.
#include <QProcess>
#include <QRect>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

struct _XDisplay;

namespace velvorin::bench {

using TStrokeClock = std::chrono::steady_clock;

// An Xvfb started on a free display; its screen is read straight from the mapped file.
class TXScreenServer {
 public:
  ~TXScreenServer();
  // False with Error set when Xvfb cannot be started or its screen file not mapped.
  bool Start(int Width, int Height);
  void Stop();
  QString DisplayName() const { return QStringLiteral(":%1").arg(FDisplay); }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The pixel as 0x00RRGGBB.
  uint32_t Pixel(int X, int Y) const { return Row(Y)[X] & 0xFFFFFFu; }
  const volatile uint32_t* Row(int Y) const {
    return reinterpret_cast<const volatile uint32_t*>(FPixels + size_t(Y) * FStride);
  }
  // A copy of the whole screen, rows top first, 0x00RRGGBB.
  std::vector<uint32_t> Copy() const;
  // Waits until the screen stops changing for Quiet (at most Limit); False on the limit.
  bool WaitSettled(std::chrono::milliseconds Quiet, std::chrono::milliseconds Limit) const;
  // Where a white area at least MinimumWidth wide shows: the rows whose longest white
  // run is nearly the longest of all, and their runs' ends; empty when none.
  QRect FindWhiteArea(int MinimumWidth) const;
  QString Error;

 private:
  QProcess FServer;
  QString FFolder;
  int FDisplay = -1;
  int FWidth = 0, FHeight = 0;
  void* FMap = nullptr;
  size_t FMapSize = 0;
  const uint8_t* FPixels = nullptr;
  size_t FStride = 0;
};

// Synthetic input through XTest on one display.
class TXInput {
 public:
  ~TXInput() { Close(); }
  bool Open(const QString& DisplayName);
  void Close();
  void MoveTo(int X, int Y);
  void Button(bool Down);
  // A key with modifiers, as "ctrl+1"; the window under the pointer takes it.
  void Key(const char* Keys);

 private:
  _XDisplay* FDisplay = nullptr;
};

// One horizontal drag from (X0, Y) to the right: press, a move of Step pixels every
// Interval, a rest of Hold with the button held at the last position, release.
struct TStrokeDrag {
  int X0 = 0, X1 = 0, Y = 0;
  // Where the canvas begins: nothing left of it is searched for paint.
  int Left = 0;
  int Step = 4;
  std::chrono::microseconds Interval{4000};
  std::chrono::milliseconds Hold{300};
  // Rows within this distance of Y are searched for paint.
  int BandHalf = 60;
  // How long the edge may go on moving after the release before it counts as done.
  std::chrono::milliseconds SettleLimit{15000};
};

// What the screen showed of one drag. Paint is any pixel whose red exceeds its green
// and blue by 40 or more (the strokes are painted red on white); the leading edge is
// the rightmost painted pixel in the band. The pen's footprint ahead of its position
// (the edge once all is drawn, less the last position) calibrates each event's target:
// event i counts as shown when the edge reaches x_i + footprint - 2.
struct TStrokeTimes {
  // Per pointer move, from its sending to its target on screen, for the moves shown
  // while the button was held.
  std::vector<double> MoveMs;
  // Moves whose target showed only after the release.
  int ShownAtRelease = 0;
  // From the press to the first paint on screen; negative when none showed.
  double FirstMs = -1;
  // While held at rest: the pixels the edge stayed short of the final edge at the end of
  // the rest, and the time from the last move until the edge reached its target (negative
  // when it did not during the rest).
  int HoldShortPx = 0;
  double HoldReachMs = -1;
  // From the release to the edge's last move.
  double ReleaseDoneMs = 0;
  int FootprintPx = 0;
  bool Painted = false;
};

TStrokeTimes MeasureDrag(const TXScreenServer& Screen, TXInput& Input, const TStrokeDrag& Drag);

}  // namespace velvorin::bench
