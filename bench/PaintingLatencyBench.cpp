// How fast a painted stroke reaches the screen, and how fast the painting tools'
// point queue hands points to the processing thread.
//
// 1. Stroke latency: a 2,000-sample stroke with timestamps (one sample per
//    millisecond) replayed through the brush tool on a 4096 x 4096 document with a
//    30 px soft brush at 10 % spacing, the event loop served between samples as the
//    program's is. Per sample: the time from its pointer event to the repainter's
//    hand-over of the area it painted to the image control, and on to the end of the
//    control's next paint (the pixels in its window, offscreen platform). The whole
//    document is in view and shown before the stroke starts. Also printed: the
//    document's first paint, each paint's time and the tool's time per pointer move
//    on the main thread. Goal: p95 within one repaint tick plus 10 ms; main-thread
//    time per hand-over under 2 ms.
// 2. Point-queue hand-off latency of the painting tools' queue beside
//    moodycamel::BlockingReaderWriterQueue, one producer and one blocking consumer,
//    measured in the same run: the ratio is queue / peer (below 1: the queue is faster).
#include <readerwriterqueue/readerwriterqueue.h>

#include <QApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/EngineMemory.h"
#include "document/DocumentData.h"
#include "document/history/History.h"
#include "paintcore/PaintCore.h"
#include "platform/Thread.h"
#include "platform/ui/QtApplication.h"
#include "services/Messenger.h"
#include "services/Preferences.h"
#include "tessel/Configuration.h"
#include "tessel/MemoryManager.h"
#include "tessel/ThreadedQueue.h"
#include "tessel/display/Image.h"
#include "tools/painting/brush/BrushTool.h"

namespace velvorin {
namespace {

using TClock = std::chrono::steady_clock;

double Percentile(std::vector<double> Values, double P) {
  if (Values.empty()) return 0;
  std::sort(Values.begin(), Values.end());
  return Values[std::min(Values.size() - 1, static_cast<size_t>(P * (Values.size() - 1) + 0.5))];
}

// --- 2. the point queue -------------------------------------------------------------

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

// --- 1. the stroke ------------------------------------------------------------------

class TBenchVariant : public IBrushVariant {
 public:
  TGUID Id() override { return TGUID{9, 9, 9, {9}}; }
  std::string GetName() override { return "Soft 30"; }
  void SetName(const std::string&) override {}
  bool IsReadOnly() override { return true; }
  TBrushVariantInput GetInput() override { return {0, 100, 0, 50}; }
  void SetInput(const TBrushVariantInput&) override {}
  TBrushVariantPresets GetPresets() override { return {}; }
  void SetPresets(const TBrushVariantPresets&) override {}
  TPaintCoreBrushSettings GetSettings() override {
    TPaintCoreBrushSettings s = DefaultBrushSettings();
    s.Size_Size = 30;
    s.Spacing_Spacing = 10;
    s.General_Profile = TPaintCoreBrushProfile::Soft;
    return s;
  }
  void SetSettings(const TPaintCoreBrushSettings&) override {}
};

class TBenchLibrary : public IBrushLibrary {
 public:
  void Initialize(const std::string&) override {}
  void Release() override {}
  bool LoadBrushes(const std::string&) override { return true; }
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  const TBrushCategoryList& Categories() override { return FNone; }
  TGUID GetActiveCategory() override { return {}; }
  void SetActiveCategory(const TGUID&) override {}
  TGUID GetActiveVariant() override { return FVariant->Id(); }
  void SetActiveVariant(const TGUID&) override {}
  std::shared_ptr<IBrushCategory> GetCategory(const TGUID&) override { return nullptr; }
  std::shared_ptr<IBrushVariant> GetVariant(const TGUID&) override { return FVariant; }
  TGUID AddVariant(const std::string&, const TGUID&) override { return {}; }
  TGUID AddVariant(const std::string&, const std::string&) override { return {}; }
  TGUID AddVariant(const TGUID&, const std::string&, const TGUID&) override { return {}; }
  TGUID AddVariant(const TGUID&, const std::string&, const std::string&) override { return {}; }
  void ArrangeCategory(const TGUID&, TBrushLibraryArrangePosition) override {}
  void ArrangeVariant(const TGUID&, TBrushLibraryArrangePosition) override {}
  void RemoveCategory(const TGUID&) override {}
  void RemoveVariant(const TGUID&) override {}
  void MoveVariant(const TGUID&, const TGUID&) override {}
  void MoveVariant(const TGUID&, const std::string&) override {}
  void SetDefaultVariant(const TGUID&) override {}
  void RestoreDefaultVariant(const TGUID&) override {}
  void RestoreAllDefaultVariants() override {}

 private:
  TBrushCategoryList FNone;
  std::shared_ptr<TBenchVariant> FVariant = std::make_shared<TBenchVariant>();
};

class TBenchPresets : public IPresets {
 public:
  std::shared_ptr<IDocumentSizePresets> DocumentSizes() override { return nullptr; }
  std::shared_ptr<IBrushLibrary> Brushes() override { return FBrushes; }
  std::shared_ptr<ICapturedLibrary> Captured() override { return nullptr; }
  std::shared_ptr<IPaperLibrary> Paper() override { return nullptr; }
  std::shared_ptr<IImagestampLibrary> Imagestamp() override { return nullptr; }
  std::shared_ptr<IGradientLibrary> Gradient() override { return nullptr; }
  std::shared_ptr<IColorSetLibrary> ColorSet() override { return nullptr; }
  std::shared_ptr<IPalettesLayoutLibrary> PalettesLayout() override { return nullptr; }
  std::shared_ptr<ICustomShapeLibrary> CustomShape() override { return nullptr; }

 private:
  std::shared_ptr<TBenchLibrary> FBrushes = std::make_shared<TBenchLibrary>();
};

class TBenchWindow : public IDocument {
 public:
  explicit TBenchWindow(TDocumentData* Data) : FData(Data) {}
  int32_t ID() override { return 1; }
  TDocumentData* Data() override { return FData; }

 private:
  TDocumentData* FData;
};

class TBenchDocuments : public IDocuments {
 public:
  bool CloseAll() override { return true; }
  std::shared_ptr<IDocument> GetActive() override { return Window; }
  std::vector<std::shared_ptr<IDocument>> GetAll() override { return {Window}; }
  std::shared_ptr<IDocument> Get(int32_t ID) override { return ID == 1 ? Window : nullptr; }
  void Update(int32_t) override {}
  std::shared_ptr<IDocument> Window;
};

// The engine, noting when each sample has been painted.
class TTimedPaintCore : public IPaintCore {
 public:
  explicit TTimedPaintCore(std::shared_ptr<TPaintCore> Engine) : FEngine(std::move(Engine)) {}
  void Initialize() override {}
  bool StartPainting(const TPaintCorePaintSettings& Settings, const TPaintCorePaintInput& StartPoint) override {
    return FEngine->StartPainting(Settings, StartPoint);
  }
  bool StartPainting(const TPaintCorePaintSettings& Settings, TPaintCoreBrushData* Data,
                     const TPaintCorePaintInput& StartPoint) override {
    return FEngine->StartPainting(Settings, Data, StartPoint);
  }
  bool PaintTo(const TPaintCorePaintInput& Point) override {
    const bool ok = FEngine->PaintTo(Point);
    std::lock_guard guard(Lock);
    Painted.push_back(TClock::now());
    return ok;
  }
  bool PaintTo(const TPaintCorePaintInput& StartPoint, const TPaintCorePaintInput& StopPoint) override {
    return FEngine->PaintTo(StartPoint, StopPoint);
  }
  bool StopPainting(const TPaintCorePaintInput& StopPoint) override { return FEngine->StopPainting(StopPoint); }
  bool CancelPainting() override { return FEngine->CancelPainting(); }
  bool IsPainting() const override { return FEngine->IsPainting(); }
  std::mutex Lock;
  std::vector<TClock::time_point> Painted;

 private:
  std::shared_ptr<TPaintCore> FEngine;
};

// The viewer, noting when each of its paints has put pixels into its window.
class TStampedImage : public TTesselImage {
 public:
  std::vector<TClock::time_point> Painted;
  std::vector<double> PaintMs;

 protected:
  void paintEvent(QPaintEvent* Event) override {
    const auto begin = TClock::now();
    TTesselImage::paintEvent(Event);
    Painted.push_back(TClock::now());
    PaintMs.push_back(std::chrono::duration<double, std::milli>(Painted.back() - begin).count());
  }
};

// Serves the event loop and the hand-overs until Due, as the program's loop does
// between pointer events.
void ServeUntil(TClock::time_point Due) {
  do {
    QCoreApplication::processEvents();
    WaitServingFor([&] { return TClock::now() >= Due; }, std::chrono::milliseconds(0));
  } while (TClock::now() < Due);
}

struct TStrokeResult {
  std::vector<double> LatencyMs;
  // From the pointer event to the end of the first paint of the viewer after its
  // hand-over: the pixels are in the window.
  std::vector<double> PixelsMs;
  std::vector<double> MainThreadMs;
  // How long each of the viewer's paints took.
  std::vector<double> PaintMs;
  // The document's first paint in the view, before the stroke.
  double FirstPaintMs = 0;
  // How long the tool kept the main thread in each pointer move.
  std::vector<double> MoveMs;
  uint32_t TickMs = 0;
};

TStrokeResult PaintTimedStroke() {
  auto data = std::make_unique<TDocumentData>("", 4096, 4096, 72, TTesselColorMode::RGB8, "New", 10, false, "bench");
  data->Layer()->NewPixel("Layer", 4096, 4096, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                          TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  data->History()->Start("New");
  TStampedImage viewer;
  // The whole document in view: a sample painted outside the view has no pixels to
  // show, and timing it against a later paint of other pixels measured nothing.
  viewer.resize(1040, 1040);
  viewer.show();
  viewer.SetDocument(data->Data());
  viewer.SetScale(0.25f);
  // The document is on screen before the stroke starts, as in the program: its first
  // paint, and the background render of the view's levels it hands on, are no part of
  // the stroke.
  for (const auto until = TClock::now() + std::chrono::seconds(30);
       (viewer.Painted.empty() || viewer.RenderPending()) && TClock::now() < until;)
    ServeUntil(TClock::now() + std::chrono::milliseconds(1));
  ServeUntil(TClock::now() + std::chrono::milliseconds(20));  // the last piece's paint
  const double firstPaintMs = viewer.PaintMs.empty() ? 0.0 : viewer.PaintMs.front();
  viewer.Painted.clear();
  viewer.PaintMs.clear();
  auto documents = std::make_shared<TBenchDocuments>();
  documents->Window = std::make_shared<TBenchWindow>(data.get());
  auto engine = std::make_shared<TPaintCore>();
  engine->Initialize();
  auto timed = std::make_shared<TTimedPaintCore>(engine);
  auto preferences = std::make_shared<TPreferences>();
  preferences->SetValue(TPreferencesEntry::BrushSmoothing, TValue(false));
  preferences->SetValue(TPreferencesEntry::BrushIgnoreFirst, TValue(false));
  auto tool = std::make_shared<TBrushTool>(documents, std::make_shared<TMessenger>(), timed, preferences, nullptr,
                                           nullptr, nullptr, std::make_shared<TBenchPresets>(), nullptr, nullptr,
                                           nullptr, nullptr);
  tool->Initialize();
  TStrokeResult result;
  result.FirstPaintMs = firstPaintMs;
  result.TickMs = tool->Repainter().Interval();
  std::vector<TClock::time_point> handOvers;
  tool->Repainter().SetViewer(&viewer);
  tool->Repainter().SetOnRepainted([&](const TPaintingToolRepainterRects&, TClock::duration MainThread) {
    handOvers.push_back(TClock::now());
    result.MainThreadMs.push_back(std::chrono::duration<double, std::milli>(MainThread).count());
  });

  constexpr int Samples = 2000;
  const auto position = [](int I) {
    return TPoint{200 + I * 3600 / Samples, 2048 + static_cast<int32_t>(800 * std::sin(I / 200.0))};
  };
  // Sample 0 is the press (its loose sample is the first one painted), then one
  // pointer move per millisecond.
  std::vector<TClock::time_point> sent(Samples + 1);
  TToolMouseEventData press = TToolMouseEventData::Create(TToolMouseEventSource::Mouse, TMouseButton::mbLeft, {},
                                                          position(0), position(0));
  const auto start = TClock::now();
  sent[0] = start;
  tool->MouseDown(1, press);
  for (int i = 1; i <= Samples; ++i) {
    ServeUntil(start + std::chrono::milliseconds(i));
    TToolMouseEventData move = press;
    move.DocumentPos = move.ViewportPos = position(i);
    sent[size_t(i)] = TClock::now();
    tool->MouseMove(1, move);
    result.MoveMs.push_back(std::chrono::duration<double, std::milli>(TClock::now() - sent[size_t(i)]).count());
  }
  tool->MouseUp(1, press);
  for (const auto until = TClock::now() + std::chrono::seconds(60); tool->GetIsPainting() && TClock::now() < until;)
    ServeUntil(TClock::now() + std::chrono::milliseconds(1));
  // The last hand-over's paint.
  ServeUntil(TClock::now() + std::chrono::milliseconds(100));
  tool.reset();
  viewer.SetDocument(nullptr);
  result.PaintMs = viewer.PaintMs;
  // A sample reaches the screen with the first hand-over after it was painted.
  std::lock_guard guard(timed->Lock);
  size_t h = 0;
  for (size_t i = 0; i < sent.size() && i < timed->Painted.size(); ++i) {
    while (h < handOvers.size() && handOvers[h] < timed->Painted[i]) ++h;
    if (h == handOvers.size()) break;
    result.LatencyMs.push_back(std::chrono::duration<double, std::milli>(handOvers[h] - sent[i]).count());
    const auto paint = std::lower_bound(viewer.Painted.begin(), viewer.Painted.end(), handOvers[h]);
    if (paint != viewer.Painted.end())
      result.PixelsMs.push_back(std::chrono::duration<double, std::milli>(*paint - sent[i]).count());
  }
  return result;
}

}  // namespace
}  // namespace velvorin

int main(int argc, char** argv) {
  using namespace velvorin;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int qtArgc = 1;
  static char name[] = "bench_painting";
  static char* qtArgv[] = {name, nullptr};
  TQtApplication app(qtArgc, qtArgv);
  bench::TEngineMemory memory(2048ll << 20);
  std::vector<char*> args(argv, argv + argc);
  bench::RunBesidePeer(args, {1}, "moodycamel", "latency_us",
                       "Point hand-off, median microseconds from enqueue to the woken consumer (lower is better)",
                       QueueHandOff, PeerHandOff);
  const TStrokeResult stroke = PaintTimedStroke();
  const double p50 = Percentile(stroke.LatencyMs, 0.5), p95 = Percentile(stroke.LatencyMs, 0.95);
  const double mainP95 = Percentile(stroke.MainThreadMs, 0.95), mainMax = Percentile(stroke.MainThreadMs, 1.0);
  std::printf("\nStroke of 2000 samples on 4096 x 4096, 30 px soft brush at 10 %% spacing, repaint tick %u ms\n",
              stroke.TickMs);
  std::printf("pointer event to hand-over: p50 %.1f ms, p95 %.1f ms (goal %u ms): %s\n", p50, p95, stroke.TickMs + 10,
              p95 <= stroke.TickMs + 10 ? "met" : "missed");
  std::printf("pointer event to pixels in the viewer's window: p50 %.1f ms, p95 %.1f ms over %zu samples\n",
              Percentile(stroke.PixelsMs, 0.5), Percentile(stroke.PixelsMs, 0.95), stroke.PixelsMs.size());
  std::printf("the document's first paint, before the stroke: %.1f ms\n", stroke.FirstPaintMs);
  std::printf("viewer paints: p50 %.1f ms, p95 %.1f ms, max %.1f ms over %zu paints\n", Percentile(stroke.PaintMs, 0.5),
              Percentile(stroke.PaintMs, 0.95), Percentile(stroke.PaintMs, 1.0), stroke.PaintMs.size());
  std::printf("pointer moves on the main thread: p50 %.2f ms, p95 %.2f ms, max %.1f ms\n", Percentile(stroke.MoveMs, 0.5),
              Percentile(stroke.MoveMs, 0.95), Percentile(stroke.MoveMs, 1.0));
  std::printf("main thread per hand-over: p95 %.2f ms, max %.2f ms over %zu hand-overs (goal under 2 ms): %s\n",
              mainP95, mainMax, stroke.MainThreadMs.size(), mainMax < 2.0 ? "met" : "missed");
  return 0;
}
