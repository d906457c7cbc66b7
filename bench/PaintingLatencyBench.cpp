// What a painter feels between the pen and the picture, measured on the real program
// (build/bin) from outside: it runs on a private Xvfb whose screen this bench reads
// from the mapped screen file, a document named on its command line, and XTest drags
// the pointer across the canvas at 250 events a second (4 px a step, 1000 px/s), holds
// it still for 300 ms, then releases. Per pointer move, the time from sending it to the
// moment the stroke's leading edge on screen reaches where that move puts it (the
// edge is followed every 50 us on its own thread); see bench/XStrokeHarness.h.
//
// Cases: a hairy oil brush ("Flat Bristle") and a watercolour brush ("Wet Wash") at
// 120 px and a bristle brush ("Round Bristle") at 200 px, on 4096 x 4096 and 8192 x 8192
// documents, at 100 % (Ctrl+1) and with the whole document in the window (Ctrl+0), at
// the default BrushFps 30; the oil brush again at BrushFps 120; and a 200 px bristle
// stroke across a 6000 x 6000 document, for the time its drawing goes on after the
// release. Each case is three strokes on the middle row of the canvas, each undone
// before the next. The colour is red on white, so nothing else on screen counts as
// paint (the pointer, the brush outline).
//
// The peer: a trivial Qt canvas (bench_latency_peer) that paints a round stroke of the
// same diameter, measured by the same harness in the same run on the same server.
//
// Printed per case: p50, p95 and max of the moves' latency, the first paint after the
// press, how far the drawn stroke stays short of the pen while it rests with the button
// held and how long it takes to catch up, how long drawing goes on after the release,
// and the ratio of p95 to the peer's. Goals: p95 <= one repaint tick + 10 ms at
// BrushFps 30 (43 ms) and <= 20 ms at BrushFps 120 for the oil brush; first paint
// <= 50 ms; the stroke reaches the resting pen within one tick; drawing ends within one
// tick of the release.
//
// 2. Point-queue hand-off latency of the painting tools' queue beside
//    moodycamel::BlockingReaderWriterQueue, one producer and one blocking consumer: the
//    ratio is queue / peer (below 1: the queue is faster).
//
// Usage: bench_painting [benchmark options]; VELVORIN_LATENCY_CASES=oil,4096 (words that
// the case names must all contain) limits the cases; VELVORIN_LATENCY_PROGRAM names another
// build of the program to measure (an earlier one, for figures before a change).
#include <readerwriterqueue/readerwriterqueue.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/EngineMemory.h"
#include "bench/XStrokeHarness.h"
#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "files/vld/FileSaver.h"
#include "presets/brushes/BrushId.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/PresetId.h"
#include "services/ApplicationFolders.h"
#include "services/Preferences.h"
#include "services/session/SessionStore.h"
#include "tessel/ThreadedQueue.h"

namespace velvorin::bench {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

double Percentile(std::vector<double> Values, double P) {
  if (Values.empty()) return 0;
  std::sort(Values.begin(), Values.end());
  return Values[std::min(Values.size() - 1, static_cast<size_t>(P * (Values.size() - 1) + 0.5))];
}

// --- the point queue ----------------------------------------------------------------

struct TStamped {
  TClock::time_point Sent;
};

template <class TPush, class TPop>
double HandOffMicroseconds(int Count, TPush Push, TPop Pop) {
  std::vector<double> latencies;
  latencies.reserve(size_t(Count));
  std::thread consumer([&] {
    for (int i = 0; i < Count; ++i) {
      const TStamped item = Pop();
      latencies.push_back(std::chrono::duration<double, std::micro>(TClock::now() - item.Sent).count());
    }
  });
  for (int i = 0; i < Count; ++i) {
    Push(TStamped{TClock::now()});
    // Pointer events come apart; the consumer sleeps in its wait between them.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  consumer.join();
  return Percentile(latencies, 0.5);
}

void QueueHandOff(benchmark::State& State, int) {
  for (auto _ : State) {
    TTesselThreadedQueue<TStamped> queue;
    State.counters["latency_us"] = HandOffMicroseconds(
        500, [&](TStamped Item) { queue.Enqueue(std::move(Item)); },
        [&] {
          TStamped item;
          queue.Dequeue(item);
          return item;
        });
  }
}

void PeerHandOff(benchmark::State& State, int) {
  for (auto _ : State) {
    moodycamel::BlockingReaderWriterQueue<TStamped> queue;
    State.counters["latency_us"] = HandOffMicroseconds(
        500, [&](TStamped Item) { queue.enqueue(Item); },
        [&] {
          TStamped item;
          queue.wait_dequeue(item);
          return item;
        });
  }
}

// --- the cases ----------------------------------------------------------------------

struct TBrushCase {
  const char* Label;
  const char* Category;  // the shipped category folder
  const char* Variant;   // the shipped variant
  int Size;
};

const TBrushCase Brushes[] = {
    {"oil", "!Oils!", "Flat Bristle", 120},
    {"watercolour", "!Watercolors!", "Wet Wash", 120},
    {"bristle", "!Oils!", "Round Bristle", 200},
};

enum class TView { Actual, Fit };

struct TCase {
  const TBrushCase* Brush;
  int Document;
  TView View;
  int Fps;
  // One long stroke across the canvas, judged by how long drawing goes on after the
  // release.
  bool Release = false;
  std::string Name() const {
    return std::string(Release ? "release/" : "") + Brush->Label + "/" + std::to_string(Document) + "/" +
           (View == TView::Actual ? "100%" : "fit") + "/fps" + std::to_string(Fps);
  }
};

std::vector<TCase> Cases() {
  std::vector<TCase> cases;
  for (const TBrushCase& brush : Brushes)
    for (int document : {4096, 8192})
      for (TView view : {TView::Actual, TView::Fit}) cases.push_back({&brush, document, view, 30});
  for (int document : {4096, 8192})
    for (TView view : {TView::Actual, TView::Fit}) cases.push_back({&Brushes[0], document, view, 120});
  cases.push_back({&Brushes[2], 6000, TView::Fit, 30, true});
  return cases;
}

bool Wanted(const std::string& Name) {
  const QString filter = qEnvironmentVariable("VELVORIN_LATENCY_CASES");
  for (const QString& word : filter.split(u',', Qt::SkipEmptyParts))
    if (!QString::fromStdString(Name).contains(word)) return false;
  return true;
}

// --- what the program is given ------------------------------------------------------

constexpr int ScreenWidth = 1600, ScreenHeight = 1000;
constexpr const char* PaintColour = "E13339";  // (225, 51, 57)

struct TSetup {
  QString Base, UserData;
  QProcessEnvironment Environment;
  std::map<int, QString> Documents;
  TXScreenServer Screen;
  TXInput Input;
};
TSetup* GSetup = nullptr;

QString DocumentFile(int Size) {
  auto& documents = GSetup->Documents;
  if (const auto found = documents.find(Size); found != documents.end()) return found->second;
  TEngineMemory memory(int64_t(3) << 30);
  TDocumentData document("", Size, Size, 72, TTesselColorMode::RGB8, "New", 10, false, "Velvorin");
  document.Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  document.Layer()->NewPixel("Layer 1", Size, Size, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                             TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  document.Layer()->SetActiveIndex(1);
  const QString file = GSetup->Base + QStringLiteral("/white-%1.vld").arg(Size);
  TFileSaver saver(file.toStdString(), TWriterBaseOptions{TWriterBaseOption::Compression});
  if (!saver.SaveDocument(&document, TFileSaverVersion::Version5)) return {};
  return documents[Size] = file;
}

// The shipped variant at the case's size, as a user variant of its own; its id.
TGUID WriteVariant(const TBrushCase& Brush) {
  const fs::path shipped = fs::path(VELVORIN_STANDARD_FOLDER) / "Brushes" / Brush.Category /
                           (std::string(Brush.Variant) + ".xml");
  std::ifstream stream(shipped, std::ios::binary);
  TBrushVariantXMLReader reader(stream);
  reader.ReadFile();
  TPaintCoreBrushSettings settings = reader.Settings();
  settings.Size_Size = static_cast<uint16_t>(Brush.Size);
  const std::string name = std::string("Bench ") + Brush.Variant + " " + std::to_string(Brush.Size);
  const fs::path folder = fs::path(GSetup->UserData.toStdString()) / "Brushes" / "Bench";
  fs::create_directories(folder);
  const fs::path picture = fs::path(VELVORIN_STANDARD_FOLDER) / "Brushes" / (std::string(Brush.Category) + ".jpg");
  if (!fs::exists(folder.string() + ".jpg") && fs::exists(picture)) fs::copy_file(picture, folder.string() + ".jpg");
  const TGUID id = BrushIDFromName(name);
  TBrushVariantXMLWriter((folder / (name + ".xml")).string())
      .WriteFile(id, name, reader.Input(), reader.Presets(), settings);
  return id;
}

bool WriteUserSettings(const TBrushCase& Brush, int Fps) {
  TPreferences preferences;
  preferences.SetValue(TPreferencesEntry::Logging, true);
  preferences.SetValue(TPreferencesEntry::BrushFps, Fps);
  if (!preferences.SaveTo((GSetup->UserData + "/Preferences.xml").toStdString())) return false;
  const std::string sessionFile = (GSetup->UserData + "/Session.xml").toStdString();
  std::error_code ignored;
  fs::remove(sessionFile, ignored);
  TSessionStore session;
  if (!session.CreateEmpty(sessionFile)) return false;
  TSessionValues presets{{"BrushVariant", IdToString(WriteVariant(Brush))}};
  TSessionValues colours{{"Foreground", PaintColour}, {"Background", "FFFFFF"}};
  // The main window over the whole screen.
  TSessionValues windows{{"Main.Left", "0"}, {"Main.Top", "0"}, {"Main.Width", std::to_string(ScreenWidth)},
                         {"Main.Height", std::to_string(ScreenHeight)}};
  return session.WriteSection(TSessionSection::Presets, &presets) &&
         session.WriteSection(TSessionSection::Colors, &colours) &&
         session.WriteSection(TSessionSection::Windows, &windows) && session.SaveTo(sessionFile);
}

QString LogText() {
  const QDir logs(GSetup->UserData + "/Logs");
  const QStringList files = logs.entryList({QStringLiteral("*.log")}, QDir::Files);
  if (files.isEmpty()) return {};
  QFile file(logs.filePath(files.front()));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void SaveScreen(const QString& Name) {
  const std::vector<uint32_t> pixels = GSetup->Screen.Copy();
  QImage image(reinterpret_cast<const uchar*>(pixels.data()), ScreenWidth, ScreenHeight, ScreenWidth * 4,
               QImage::Format_RGB32);
  image.save(QDir::tempPath() + "/painting-latency-" + Name + ".png");
}

// --- a running program --------------------------------------------------------------

class TRunning {
 public:
  ~TRunning() { Stop(); }
  // Starts Program with Arguments and waits until Ready says it is ready and the screen
  // has settled.
  bool Start(const QString& Program, const QStringList& Arguments, const std::function<bool()>& Ready) {
    FProcess = std::make_unique<QProcess>();
    FProcess->setProcessEnvironment(GSetup->Environment);
    FProcess->setProcessChannelMode(QProcess::MergedChannels);
    FOutput.clear();
    FProcess->start(Program, Arguments);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 120000 && FProcess->state() != QProcess::NotRunning) {
      FProcess->waitForReadyRead(20);
      FOutput += FProcess->readAll();
      if (Ready()) return GSetup->Screen.WaitSettled(700ms, 60s);
    }
    return false;
  }
  void Stop() {
    if (!FProcess) return;
    FProcess->terminate();
    if (!FProcess->waitForFinished(20000)) {
      FProcess->kill();
      FProcess->waitForFinished(5000);
    }
    FProcess.reset();
  }
  const QByteArray& Output() const { return FOutput; }
  std::string Key;

 private:
  std::unique_ptr<QProcess> FProcess;
  QByteArray FOutput;
};

TRunning* GRunning = nullptr;

bool StartProgram(const TCase& Case) {
  const std::string key = std::to_string(Case.Document) + Case.Brush->Label + std::to_string(Case.Fps);
  if (GRunning->Key == key) return true;
  GRunning->Stop();
  GRunning->Key.clear();
  const QString document = DocumentFile(Case.Document);
  if (document.isEmpty() || !WriteUserSettings(*Case.Brush, Case.Fps)) return false;
  QDir(GSetup->UserData + "/Logs").removeRecursively();
  bool welcomed = false;
  const auto ready = [&] {
    const QString log = LogText();
    // The first start greets with a message that waits for its OK.
    if (!welcomed && log.contains(QStringLiteral("{TWelcomeMessageFormAccess} Showing"))) {
      welcomed = true;
      std::this_thread::sleep_for(1s);
      GSetup->Input.MoveTo(ScreenWidth / 2, ScreenHeight / 2);
      GSetup->Input.Key("Return");
    }
    return log.contains(QStringLiteral("Document added"));
  };
  if (!GRunning->Start(qEnvironmentVariable("VELVORIN_LATENCY_PROGRAM", QStringLiteral(VELVORIN_PROGRAM_FILE)),
                       {document}, ready))
    return false;
  GRunning->Key = key;
  return true;
}

struct TCaseResult {
  std::vector<double> MoveMs;
  std::vector<double> FirstMs, HoldReachMs, ReleaseMs;
  int HoldShortPx = 0, ShownAtRelease = 0, Strokes = 0;
  double Scale = 1;
  std::string Error;
};

std::map<std::string, TCaseResult> GResults;

// Strokes on the middle row of the white canvas, each undone before the next when asked;
// a long one runs across the whole canvas.
TCaseResult Measure(const QRect& Canvas, int Diameter, int Strokes, bool Long, bool Undo, double Scale) {
  TCaseResult result;
  result.Scale = Scale;
  TStrokeDrag drag;
  const int footprint = std::max(4, int(std::ceil(Diameter * Scale / 2)));
  drag.BandHalf = footprint + 16;
  drag.Y = Canvas.center().y();
  drag.Left = Canvas.left();
  drag.X0 = Canvas.left() + drag.BandHalf + 20;
  const int room = Canvas.right() - footprint * 2 - 40 - drag.X0;
  drag.X1 = drag.X0 + std::min(room, Long ? room : 800);
  if (drag.X1 - drag.X0 < 100) {
    result.Error = "the canvas has no room for a stroke";
    return result;
  }
  for (int stroke = 0; stroke < Strokes; ++stroke) {
    const TStrokeTimes times = MeasureDrag(GSetup->Screen, GSetup->Input, drag);
    if (qEnvironmentVariableIsSet("VELVORIN_LATENCY_DEBUG")) {
      SaveScreen(QStringLiteral("stroke%1").arg(stroke));
      std::printf("stroke %d: x %d..%d y %d band %d footprint %d first %.1f rest short %d reach %.1f release %.1f, "
                  "moves:", stroke, drag.X0, drag.X1, drag.Y, drag.BandHalf, times.FootprintPx, times.FirstMs,
                  times.HoldShortPx, times.HoldReachMs, times.ReleaseDoneMs);
      for (double ms : times.MoveMs) std::printf(" %.0f", ms);
      std::printf("\n");
    }
    if (!times.Painted) {
      result.Error = "no paint showed";
      return result;
    }
    ++result.Strokes;
    result.MoveMs.insert(result.MoveMs.end(), times.MoveMs.begin(), times.MoveMs.end());
    result.FirstMs.push_back(times.FirstMs);
    result.HoldReachMs.push_back(times.HoldReachMs);
    result.ReleaseMs.push_back(times.ReleaseDoneMs);
    result.HoldShortPx = std::max(result.HoldShortPx, times.HoldShortPx);
    result.ShownAtRelease += times.ShownAtRelease;
    if (Undo) {
      GSetup->Input.MoveTo(drag.X0, drag.Y);
      GSetup->Input.Key("ctrl+z");
      GSetup->Screen.WaitSettled(500ms, 30s);
    }
  }
  return result;
}

void Report(benchmark::State& State, const std::string& Name, TCaseResult Result) {
  if (!Result.Error.empty() || Result.MoveMs.empty()) {
    SaveScreen(QString::fromStdString(Name).replace(u'/', u'-').replace(u'%', u'p'));
    State.SkipWithError((Name + ": " + (Result.Error.empty() ? "no move was shown" : Result.Error)).c_str());
    return;
  }
  const double p50 = Percentile(Result.MoveMs, 0.5);
  State.SetIterationTime(p50 / 1000.0);
  State.counters["p50_ms"] = p50;
  State.counters["p95_ms"] = Percentile(Result.MoveMs, 0.95);
  State.counters["max_ms"] = Percentile(Result.MoveMs, 1.0);
  State.counters["first_ms"] = Percentile(Result.FirstMs, 1.0);
  GResults[Name] = std::move(Result);
}

// The white document on screen, once the view has rendered it (the squares show where
// tiles wait for the background render); empty when it does not within two minutes.
QRect WaitForCanvas() {
  for (const auto until = TClock::now() + 120s; TClock::now() < until; std::this_thread::sleep_for(200ms)) {
    const QRect area = GSetup->Screen.FindWhiteArea(200);
    if (area.width() >= 200 && area.height() >= 200 && GSetup->Screen.WaitSettled(500ms, 30s)) return area;
  }
  return {};
}

void BM_Program(benchmark::State& State, TCase Case) {
  for (auto _ : State) {
    if (!StartProgram(Case)) {
      SaveScreen(QStringLiteral("start"));
      State.SkipWithError(("the program did not show its document: " + GRunning->Output().right(2000).toStdString()).c_str());
      GRunning->Stop();
      GRunning->Key.clear();
      return;
    }
    QRect area = WaitForCanvas();
    GSetup->Input.MoveTo(area.center().x(), area.center().y());
    GSetup->Input.Key(Case.View == TView::Actual ? "ctrl+1" : "ctrl+0");
    GSetup->Screen.WaitSettled(700ms, 60s);
    area = WaitForCanvas();
    if (area.isEmpty()) {
      TCaseResult failed;
      failed.Error = "no white canvas on screen";
      Report(State, Case.Name(), failed);
      return;
    }
    // The canvas shows the whole document when fitted; at 100 % a document pixel is a
    // screen pixel.
    const double scale = Case.View == TView::Actual ? 1.0 : double(area.width()) / Case.Document;
    Report(State, Case.Name(), Measure(area, Case.Brush->Size, Case.Release ? 1 : 3, Case.Release, !Case.Release, scale));
  }
}

// The peer has no undo: each of its three strokes is painted on a fresh start.
void BM_Peer(benchmark::State& State, int Diameter) {
  for (auto _ : State) {
    GRunning->Stop();
    GRunning->Key.clear();
    TCaseResult all;
    for (int stroke = 0; stroke < 3 && all.Error.empty(); ++stroke) {
      if (!GRunning->Start(QStringLiteral(VELVORIN_PEER_FILE), {QString::number(Diameter)},
                           [] { return GRunning->Output().contains("shown"); })) {
        all.Error = "the peer did not show its window";
        break;
      }
      TCaseResult one = Measure(GSetup->Screen.FindWhiteArea(200), Diameter, 1, false, false, 1.0);
      GRunning->Stop();
      all.Error = one.Error;
      all.MoveMs.insert(all.MoveMs.end(), one.MoveMs.begin(), one.MoveMs.end());
      for (auto [to, from] : {std::pair{&all.FirstMs, &one.FirstMs}, {&all.HoldReachMs, &one.HoldReachMs},
                              {&all.ReleaseMs, &one.ReleaseMs}})
        to->insert(to->end(), from->begin(), from->end());
      all.HoldShortPx = std::max(all.HoldShortPx, one.HoldShortPx);
      all.ShownAtRelease += one.ShownAtRelease;
      all.Strokes += one.Strokes;
    }
    Report(State, "peer/" + std::to_string(Diameter), std::move(all));
  }
}

bool Prepare() {
  std::string base = (fs::temp_directory_path() / "painting-latency-XXXXXX").string();
  if (!::mkdtemp(base.data())) return false;
  GSetup->Base = QString::fromStdString(base);
  if (!GSetup->Screen.Start(ScreenWidth, ScreenHeight)) {
    std::fprintf(stderr, "%s\n", qPrintable(GSetup->Screen.Error));
    return false;
  }
  if (!GSetup->Input.Open(GSetup->Screen.DisplayName())) return false;
  GSetup->Environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) {
    const QString folder = GSetup->Base + "/" + name;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    GSetup->Environment.insert(name, folder);
  }
  GSetup->Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  GSetup->Environment.insert(QStringLiteral("DISPLAY"), GSetup->Screen.DisplayName());
  GSetup->UserData = GSetup->Base + "/XDG_DATA_HOME/Velvorin/" + QString::fromStdString(GetVersionFolderName());
  return QDir().mkpath(GSetup->UserData);
}

std::string Goal(bool Met) { return Met ? "met" : "MISSED"; }

void PrintSummary() {
  std::printf("\nPointer to pixels on an X screen (Xvfb), 250 moves/s, 4 px a move; load %.2f\n",
              [] {
                double load = 0;
                std::ifstream("/proc/loadavg") >> load;
                return load;
              }());
  std::printf("%-34s %7s %7s %7s %7s %9s %9s %9s  %s\n", "case", "p50 ms", "p95 ms", "max ms", "first", "rest gap",
              "rest ms", "release", "p95/peer");
  for (const auto& [name, r] : GResults) {
    const int diameter = name.find("bristle") != std::string::npos ? 200 : 120;
    const auto peer = GResults.find("peer/" + std::to_string(diameter));
    const double p95 = Percentile(r.MoveMs, 0.95);
    const double peerP95 = peer == GResults.end() ? 0 : Percentile(peer->second.MoveMs, 0.95);
    const double rest = *std::max_element(r.HoldReachMs.begin(), r.HoldReachMs.end());
    const bool restMissed = std::any_of(r.HoldReachMs.begin(), r.HoldReachMs.end(), [](double V) { return V < 0; });
    std::printf("%-34s %7.1f %7.1f %7.1f %7.1f %7d px %7s %7.0f ms  %s\n", name.c_str(), Percentile(r.MoveMs, 0.5),
                p95, Percentile(r.MoveMs, 1.0), Percentile(r.FirstMs, 1.0), r.HoldShortPx,
                restMissed ? "never" : std::to_string(int(std::lround(rest))).c_str(),
                Percentile(r.ReleaseMs, 1.0),
                name.rfind("peer/", 0) == 0 || peerP95 <= 0 ? "" : QString::number(p95 / peerP95, 'f', 1).toLatin1().constData());
  }
  std::printf("\nGoals (tick = 1000 / BrushFps ms):\n");
  for (const auto& [name, r] : GResults) {
    if (name.rfind("peer/", 0) == 0) continue;
    const bool fps120 = name.find("fps120") != std::string::npos;
    const double tick = fps120 ? 8.0 : 33.0;
    const double p95Goal = fps120 ? 20.0 : 43.0;
    const double p95 = Percentile(r.MoveMs, 0.95), first = Percentile(r.FirstMs, 1.0);
    const bool rest = std::all_of(r.HoldReachMs.begin(), r.HoldReachMs.end(),
                                  [&](double V) { return V >= 0 && V <= tick; });
    if (name.rfind("release/", 0) == 0) {
      std::printf("%-34s drawing ends %.0f ms after the release (goal <= %.0f ms): %s\n", name.c_str(),
                  Percentile(r.ReleaseMs, 1.0), tick, Goal(Percentile(r.ReleaseMs, 1.0) <= tick).c_str());
      continue;
    }
    std::printf("%-34s p95 %.1f <= %.0f: %s; first %.1f <= 50: %s; reaches the resting pen within a tick: %s; "
                "%d moves shown only at the release\n",
                name.c_str(), p95, p95Goal, Goal(p95 <= p95Goal).c_str(), first, Goal(first <= 50).c_str(),
                Goal(rest).c_str(), r.ShownAtRelease);
  }
}

}  // namespace
}  // namespace velvorin::bench

int main(int Argc, char** Argv) {
  using namespace velvorin::bench;
  QCoreApplication application(Argc, Argv);
  std::vector<char*> args(Argv, Argv + Argc);
  RunBesidePeer(args, {1}, "moodycamel", "latency_us",
                "Point hand-off, median microseconds from enqueue to the woken consumer (lower is better)",
                QueueHandOff, PeerHandOff);
  benchmark::ClearRegisteredBenchmarks();

  TSetup setup;
  TRunning running;
  GSetup = &setup;
  GRunning = &running;
  if (!Prepare()) {
    std::fprintf(stderr, "cannot start Xvfb or prepare the user folders\n");
    return 1;
  }
  // The program's first start writes its user folders and greets once.
  {
    TCase warmUp = Cases().front();
    if (!StartProgram(warmUp)) std::fprintf(stderr, "the warm-up start did not show its document\n");
    running.Stop();
    running.Key.clear();
  }
  for (int diameter : {120, 200})
    if (Wanted("peer"))
      benchmark::RegisterBenchmark(("peer/" + std::to_string(diameter)).c_str(), BM_Peer, diameter)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(1);
  for (const TCase& c : Cases())
    if (Wanted(c.Name()))
      benchmark::RegisterBenchmark(c.Name().c_str(), BM_Program, c)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(1);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  TRateReporter reporter("p95_ms");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  running.Stop();
  PrintSummary();
  setup.Input.Close();
  setup.Screen.Stop();
  QDir(setup.Base).removeRecursively();
  return 0;
}
