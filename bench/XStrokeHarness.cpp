/*
 * Measures paint latency from outside a program. Start launches a private Xvfb that writes its
 * screen to a file, maps that file read-only and reads pixels straight from the mapping. TXInput
 * sends XTest pointer and key events to that display, so the server must be started before Open is
 * given its DisplayName. MeasureDrag presses the button, sends moves on a fixed schedule, rests
 * and releases. Meanwhile a TEdgeWatch thread polls the mapping for the stroke's rightmost red
 * pixel and timestamps each advance. Once the watch stops, the samples are matched against the
 * send times to give per-move delays.
 */
#include "bench/XStrokeHarness.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <thread>

// After Qt's headers: Xlib's macros (None, Bool, Status) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace velvorin::bench {

namespace {

using namespace std::chrono_literals;

// XWD header fields are stored most significant byte first.
uint32_t BigEndian(const uint8_t* P) {
  return uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | uint32_t(P[3]);
}

double MsBetween(TStrokeClock::time_point A, TStrokeClock::time_point B) {
  return std::chrono::duration<double, std::milli>(B - A).count();
}

// Returns at once when Due has passed. Otherwise it sleeps until 200 us before Due whenever more
// than 300 us remain, then re-reads the clock until Due.
void SleepUntil(TStrokeClock::time_point Due) {
  for (;;) {
    const auto left = Due - TStrokeClock::now();
    if (left <= 0s) return;
    // Sleep most of the way, spin the last stretch: the drag's pace must not jitter with
    // the scheduler.
    if (left > 300us) std::this_thread::sleep_for(left - 200us);
  }
}

// Pixel is 0x00RRGGBB. For example, red 200, green 150, blue 100 gives 200 - 150 = 50, which
// counts as paint; white gives 0, which does not.
bool IsPaint(uint32_t Pixel) {
  const int r = int(Pixel >> 16 & 0xFF), g = int(Pixel >> 8 & 0xFF), b = int(Pixel & 0xFF);
  return r - std::max(g, b) >= 40;
}

// The rightmost paint in rows Y - BandHalf .. Y + BandHalf (every second row) between
// columns From and To; From - 1 when none.
int EdgeIn(const TXScreenServer& Screen, int Y, int BandHalf, int From, int To) {
  // Each row is scanned from To down to edge + 1 and stops at its first paint, so later rows only
  // look right of the best edge so far. The result is the maximum over the sampled rows.
  int edge = From - 1;
  const int top = std::max(0, Y - BandHalf), bottom = std::min(Screen.Height() - 1, Y + BandHalf);
  To = std::min(To, Screen.Width() - 1);
  for (int y = top; y <= bottom; y += 2) {
    const volatile uint32_t* row = Screen.Row(y);
    for (int x = To; x > edge; --x)
      if (IsPaint(row[x])) {
        edge = x;
        break;
      }
  }
  return edge;
}

struct TEdgeSample {
  TStrokeClock::time_point At;
  int Edge;
};

// Follows the leading edge on its own thread, noting every change.
class TEdgeWatch {
 public:
  TEdgeWatch(const TXScreenServer& Screen, const TStrokeDrag& Drag) : FScreen(Screen), FDrag(Drag) {
    // Room for 65536 samples, so the polling thread's push_back rarely reallocates.
    FSamples.reserve(1 << 16);
    FThread = std::thread([this] { Run(); });
  }
  ~TEdgeWatch() { Stop(); }
  // Stop can run more than once: after the first join the thread is no longer joinable, so the
  // destructor's call does nothing.
  void Stop() {
    FStop = true;
    if (FThread.joinable()) FThread.join();
  }
  // The samples so far (after Stop, all of them).
  const std::vector<TEdgeSample>& Samples() const { return FSamples; }
  int Edge() const { return FEdge.load(); }
  // FLastChange holds a raw tick count so it fits an atomic. Before any change it is 0, the
  // clock's epoch, which MeasureDrag raises to the release time with max.
  TStrokeClock::time_point LastChange() const { return TStrokeClock::time_point(TStrokeClock::duration(FLastChange.load())); }

 private:
  void Run() {
    // Search begins BandHalf + 40 pixels left of the start, but never left of the canvas. For
    // example, X0 = 500 and BandHalf = 60 give 400. The window then reaches 400 pixels past the
    // edge, so a long jump is recorded in steps of at most 400 over successive polls.
    const int from = std::max(FDrag.Left, FDrag.X0 - FDrag.BandHalf - 40);
    int edge = from - 1;
    // 50 microseconds between polls.
    const timespec pause{0, 50000};
    while (!FStop) {
      // The edge only moves right; search a window ahead of it.
      const int found = EdgeIn(FScreen, FDrag.Y, FDrag.BandHalf, edge + 1, std::max(edge, from) + 400);
      if (found > edge) {
        // The timestamp is taken after the scan, so each sample includes the scan time plus at
        // most one pause.
        const auto now = TStrokeClock::now();
        edge = found;
        FSamples.push_back({now, edge});
        FEdge = edge;
        FLastChange = now.time_since_epoch().count();
      }
      nanosleep(&pause, nullptr);
    }
  }

  const TXScreenServer& FScreen;
  const TStrokeDrag FDrag;
  std::vector<TEdgeSample> FSamples;
  std::atomic<int> FEdge{-1};
  std::atomic<TStrokeClock::rep> FLastChange{0};
  std::atomic<bool> FStop{false};
  std::thread FThread;
};

}  // namespace

// --- the server ---------------------------------------------------------------------

TXScreenServer::~TXScreenServer() { Stop(); }

bool TXScreenServer::Start(int Width, int Height) {
  // mkdtemp fills in the XXXXXX in place. Xvfb writes its Xvfb_screen0 file into this folder.
  std::string folder = QDir::tempPath().toStdString() + "/xscreen-XXXXXX";
  if (!::mkdtemp(folder.data())) {
    Error = QStringLiteral("cannot make a folder for the screen file");
    return false;
  }
  FFolder = QString::fromStdString(folder);
  // -displayfd 1 lets Xvfb pick a free display and print its number on stdout. Depth 24 is
  // expected to give the 32 bits per pixel checked below.
  FServer.start(QStringLiteral("Xvfb"),
                {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                 QStringLiteral("%1x%2x24").arg(Width).arg(Height), QStringLiteral("-fbdir"), FFolder,
                 QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  if (!FServer.waitForStarted(5000)) {
    Error = QStringLiteral("Xvfb does not start: ") + FServer.errorString();
    return false;
  }
  QByteArray announced;
  QElapsedTimer clock;
  clock.start();
  // Collects stdout in 200 ms waits until a newline arrives, 10 s pass or the process exits.
  while (!announced.contains('\n') && clock.elapsed() < 10000 && FServer.state() == QProcess::Running)
    if (FServer.waitForReadyRead(200)) announced += FServer.readAllStandardOutput();
  bool numbered = false;
  // For example, "99\n" trims to 99, and DisplayName then gives ":99".
  FDisplay = announced.trimmed().toInt(&numbered);
  if (!numbered) {
    Error = QStringLiteral("Xvfb did not name its display: ") + QString::fromLocal8Bit(FServer.readAllStandardError());
    return false;
  }
  const std::string file = folder + "/Xvfb_screen0";
  const int fd = ::open(file.c_str(), O_RDONLY);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    if (fd >= 0) ::close(fd);
    Error = QStringLiteral("no screen file");
    return false;
  }
  FMapSize = size_t(info.st_size);
  // A shared mapping shows Xvfb's later drawing as it happens. The mapping outlives the
  // descriptor, which is closed next.
  FMap = ::mmap(nullptr, FMapSize, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (FMap == MAP_FAILED) {
    FMap = nullptr;
    Error = QStringLiteral("cannot map the screen file");
    return false;
  }
  // An XWD file: a big-endian header, the colour map, then the pixels.
  const auto* header = static_cast<const uint8_t*>(FMap);
  const uint32_t headerSize = BigEndian(header), bitsPerPixel = BigEndian(header + 44);
  const uint32_t bytesPerLine = BigEndian(header + 48), colours = BigEndian(header + 76);
  FWidth = int(BigEndian(header + 16));
  FHeight = int(BigEndian(header + 20));
  FStride = bytesPerLine;
  // Each colour-map entry takes 12 bytes, and the pixels follow the colour map.
  FPixels = header + headerSize + size_t(colours) * 12;
  // This bound keeps every Row(y) for y below FHeight inside the mapping.
  if (bitsPerPixel != 32 || FWidth != Width || FHeight != Height ||
      FPixels + FStride * size_t(FHeight) > header + FMapSize) {
    Error = QStringLiteral("unexpected screen file layout");
    return false;
  }
  return true;
}

void TXScreenServer::Stop() {
  // Each step checks its own state, so Stop also tidies up after a failed Start. Terminate gets 5
  // s before kill.
  if (FMap) ::munmap(FMap, FMapSize);
  FMap = nullptr;
  FPixels = nullptr;
  if (FServer.state() != QProcess::NotRunning) {
    FServer.terminate();
    if (!FServer.waitForFinished(5000)) {
      FServer.kill();
      FServer.waitForFinished(5000);
    }
  }
  if (!FFolder.isEmpty()) QDir(FFolder).removeRecursively();
  FFolder.clear();
}

std::vector<uint32_t> TXScreenServer::Copy() const {
  std::vector<uint32_t> pixels(size_t(FWidth) * FHeight);
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < FWidth; ++x) pixels[size_t(y) * FWidth + x] = Pixel(x, y);
  return pixels;
}

// Compares full copies every 50 ms and resets since on any change. A screen that never changes
// returns true after Quiet.
bool TXScreenServer::WaitSettled(std::chrono::milliseconds Quiet, std::chrono::milliseconds Limit) const {
  const auto until = TStrokeClock::now() + Limit;
  std::vector<uint32_t> last = Copy();
  auto since = TStrokeClock::now();
  while (TStrokeClock::now() < until) {
    std::this_thread::sleep_for(50ms);
    std::vector<uint32_t> now = Copy();
    if (now != last) {
      last = std::move(now);
      since = TStrokeClock::now();
    } else if (TStrokeClock::now() - since >= Quiet) {
      return true;
    }
  }
  return false;
}

// x runs up to FWidth inclusive so a white run reaching the right border is still closed. Only a
// strictly longer run replaces the kept one, so among equal runs the leftmost wins.
QRect TXScreenServer::FindWhiteArea(int MinimumWidth) const {
  std::vector<int> lengths(size_t(FHeight), 0), starts(size_t(FHeight), -1);
  int longest = 0;
  for (int y = 0; y < FHeight; ++y) {
    for (int x = 0, start = -1; x <= FWidth; ++x) {
      const bool white = x < FWidth && Pixel(x, y) == 0xFFFFFFu;
      if (white && start < 0) start = x;
      if (!white && start >= 0) {
        if (x - start > lengths[size_t(y)]) starts[size_t(y)] = start, lengths[size_t(y)] = x - start;
        start = -1;
      }
    }
    longest = std::max(longest, lengths[size_t(y)]);
  }
  if (longest < MinimumWidth) return {};
  QRect area;
  for (int y = 0; y < FHeight; ++y)
    if (lengths[size_t(y)] * 10 >= longest * 9)
      area = area.united(QRect(starts[size_t(y)], y, lengths[size_t(y)], 1));
  return area;
}

// --- input --------------------------------------------------------------------------

void TXInput::Close() {
  if (FDisplay) XCloseDisplay(FDisplay);
  FDisplay = nullptr;
}

bool TXInput::Open(const QString& DisplayName) {
  FDisplay = XOpenDisplay(DisplayName.toLocal8Bit().constData());
  int event = 0, error = 0, major = 0, minor = 0;
  // False when the display cannot be opened or lacks XTEST. In the second case FDisplay stays open
  // until Close.
  return FDisplay && XTestQueryExtension(FDisplay, &event, &error, &major, &minor);
}

void TXInput::MoveTo(int X, int Y) {
  // Screen -1 means the screen the pointer is on. The flush sends the event before the caller
  // timestamps it.
  XTestFakeMotionEvent(FDisplay, -1, X, Y, CurrentTime);
  XFlush(FDisplay);
}

void TXInput::Button(bool Down) {
  XTestFakeButtonEvent(FDisplay, 1, Down ? True : False, CurrentTime);
  XFlush(FDisplay);
}

void TXInput::Key(const char* Keys) {
  std::vector<KeyCode> codes;
  for (const QString& name : QString::fromLatin1(Keys).split(u'+')) {
    const QString lower = name.toLower();
    const char* symbol = lower == u"ctrl" ? "Control_L" : lower == u"shift" ? "Shift_L" : nullptr;
    // Names other than ctrl and shift are taken as keysym names, such as "1". Unknown names are
    // dropped.
    const KeySym sym = XStringToKeysym(symbol ? symbol : name.toLatin1().constData());
    if (sym != NoSymbol) codes.push_back(XKeysymToKeycode(FDisplay, sym));
  }
  for (KeyCode code : codes) XTestFakeKeyEvent(FDisplay, code, True, CurrentTime);
  // Keys are released in reverse order, and XSync waits until the server has handled them all.
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) XTestFakeKeyEvent(FDisplay, *it, False, CurrentTime);
  XSync(FDisplay, False);
}

// --- one drag -----------------------------------------------------------------------

TStrokeTimes MeasureDrag(const TXScreenServer& Screen, TXInput& Input, const TStrokeDrag& Drag) {
  TStrokeTimes times;
  Input.MoveTo(Drag.X0, Drag.Y);
  // The pause lets hover effects at the start point settle before watching begins.
  std::this_thread::sleep_for(150ms);
  std::vector<TStrokeClock::time_point> sent;
  std::vector<int> positions;
  TEdgeWatch watch(Screen, Drag);
  // The watch gets 20 ms to scan the screen before the press.
  std::this_thread::sleep_for(20ms);
  const auto pressed = TStrokeClock::now();
  Input.Button(true);
  // The schedule is absolute from the press, so a late move does not delay the later ones. For
  // example, X0 = 100, X1 = 120 and Step = 4 give moves to 104 .. 120 at 4, 8, .. 20 ms.
  auto due = pressed;
  for (int x = Drag.X0 + Drag.Step; x <= Drag.X1; x += Drag.Step) {
    due += Drag.Interval;
    SleepUntil(due);
    Input.MoveTo(x, Drag.Y);
    sent.push_back(TStrokeClock::now());
    positions.push_back(x);
  }
  const auto lastMove = sent.empty() ? pressed : sent.back();
  SleepUntil(lastMove + Drag.Hold);
  const int heldEdge = watch.Edge();
  const auto released = TStrokeClock::now();
  Input.Button(false);
  // Done once the edge has not moved for a second (or at the limit).
  while (TStrokeClock::now() - released < Drag.SettleLimit) {
    std::this_thread::sleep_for(20ms);
    // Taking the max with released means the loop waits at least 1 s after release, even when the
    // edge stopped earlier.
    const auto last = std::max(watch.LastChange(), released);
    if (TStrokeClock::now() - last > 1s) break;
  }
  watch.Stop();
  const std::vector<TEdgeSample>& samples = watch.Samples();
  // With no paint or no moves, only the defaults are returned and Painted stays false.
  if (samples.empty() || positions.empty()) return times;
  times.Painted = true;
  times.FirstMs = MsBetween(pressed, samples.front().At);
  const int finalEdge = samples.back().Edge;
  // For example, a final edge at 530 with the last move at 520 gives a footprint of 10.
  times.FootprintPx = finalEdge - positions.back();
  times.HoldShortPx = std::max(0, finalEdge - heldEdge);
  // Stays 0 when the edge stopped before the release.
  const auto lastChange = std::max(samples.back().At, released);
  times.ReleaseDoneMs = MsBetween(released, lastChange);
  for (const TEdgeSample& s : samples)
    if (s.At > lastMove && s.At <= released && s.Edge >= finalEdge - 2) {
      times.HoldReachMs = MsBetween(lastMove, s.At);
      break;
    }
  size_t k = 0;
  for (size_t i = 0; i < positions.size(); ++i) {
    // Targets rise with the positions and sample edges rise in time, so k only moves forward. For
    // example, position 104 with footprint 10 targets 112. Once no sample reaches a target, the
    // remaining moves are left uncounted.
    const int target = positions[i] + times.FootprintPx - 2;
    while (k < samples.size() && samples[k].Edge < target) ++k;
    if (k == samples.size()) break;
    if (samples[k].At > released) {
      ++times.ShownAtRelease;
      continue;
    }
    // Clamped at 0 for a target first seen before its move was sent.
    times.MoveMs.push_back(std::max(0.0, MsBetween(sent[i], samples[k].At)));
  }
  return times;
}

}  // namespace velvorin::bench
