// Start-up time: from starting the program's process to its main window shown (the
// log's start-up marker "{TMainForm} Main window shown") and on to a document on
// screen in it ("Document added", a white 1000 x 800 document named on the command
// line), beside the least a Qt Widgets program does: a QApplication with one empty
// QMainWindow shown (bench_startup_peer), started the same way in the same run. Both
// use the same Qt platform (offscreen unless VELVORIN_BENCH_PLATFORM names another),
// private user folders, a warm disk cache, and one warm-up start of each first (the
// program's first start writes its user folders and shows its welcome once).
// Usage: bench_startup [benchmark options]
#include <stdlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <filesystem>

#include "bench/BenchSupport.h"
#include "bench/EngineMemory.h"
#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "files/vld/FileSaver.h"
#include "services/ApplicationFolders.h"
#include "services/Preferences.h"

namespace velvorin::bench {
namespace {

struct TSetup {
  QString Base, UserData, Document;
  QProcessEnvironment Environment;
};
TSetup GSetup;

bool Prepare() {
  std::string base = (std::filesystem::temp_directory_path() / "startup-bench-XXXXXX").string();
  if (!::mkdtemp(base.data())) return false;
  GSetup.Base = QString::fromStdString(base);
  GSetup.Environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) {
    const QString folder = GSetup.Base + "/" + name;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    GSetup.Environment.insert(name, folder);
  }
  const QString platform = qEnvironmentVariable("VELVORIN_BENCH_PLATFORM", QStringLiteral("offscreen"));
  GSetup.Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
  GSetup.UserData = GSetup.Base + "/XDG_DATA_HOME/Velvorin/" + QString::fromStdString(GetVersionFolderName());
  QDir().mkpath(GSetup.UserData);
  // The log carries the markers.
  TPreferences preferences;
  preferences.SetValue(TPreferencesEntry::Logging, true);
  if (!preferences.SaveTo((GSetup.UserData + "/Preferences.xml").toStdString())) return false;

  TEngineMemory memory(int64_t(256) << 20);
  TDocumentData document("", 1000, 800, 72, TTesselColorMode::RGB8, "New", 10, false, "Velvorin");
  document.Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  GSetup.Document = GSetup.Base + "/empty.vld";
  TFileSaver saver(GSetup.Document.toStdString(), TWriterBaseOptions{TWriterBaseOption::Compression});
  return saver.SaveDocument(&document, TFileSaverVersion::Version5);
}

QString LogText() {
  const QDir logs(GSetup.UserData + "/Logs");
  const QStringList files = logs.entryList({QStringLiteral("*.log")}, QDir::Files);
  if (files.isEmpty()) return {};
  QFile file(logs.filePath(files.front()));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct TProgramTimes {
  double WindowMs = -1, DocumentMs = -1;
};

// One start of the program, timed by polling its log; it is then asked to end (not timed).
TProgramTimes StartProgram() {
  QDir(GSetup.UserData + "/Logs").removeRecursively();
  QProcess program;
  program.setProcessEnvironment(GSetup.Environment);
  QElapsedTimer clock;
  clock.start();
  program.start(QStringLiteral(VELVORIN_PROGRAM_FILE), {GSetup.Document});
  TProgramTimes times;
  while (clock.elapsed() < 60000 && program.state() != QProcess::NotRunning) {
    const QString log = LogText();
    const double now = double(clock.nsecsElapsed()) / 1e6;
    if (times.WindowMs < 0 && log.contains(QStringLiteral("{TMainForm} Main window shown"))) times.WindowMs = now;
    if (times.WindowMs >= 0 && log.contains(QStringLiteral("Document added"))) {
      times.DocumentMs = now;
      break;
    }
    QThread::usleep(1000);
  }
  program.terminate();
  if (!program.waitForFinished(30000)) {
    program.kill();
    program.waitForFinished(5000);
  }
  return times;
}

double StartPeer() {
  QProcess peer;
  peer.setProcessEnvironment(GSetup.Environment);
  QElapsedTimer clock;
  clock.start();
  peer.start(QStringLiteral(VELVORIN_PEER_FILE), {});
  QByteArray output;
  double shown = -1;
  while (shown < 0 && clock.elapsed() < 30000 && peer.state() != QProcess::NotRunning) {
    if (peer.waitForReadyRead(1)) output += peer.readAllStandardOutput();
    if (output.contains("shown")) shown = double(clock.nsecsElapsed()) / 1e6;
  }
  peer.waitForFinished(10000);
  return shown;
}

void BM_Program(benchmark::State& State) {
  for (auto _ : State) {
    const TProgramTimes times = StartProgram();
    if (times.DocumentMs < 0) {
      State.SkipWithError("the program did not reach its window with the document");
      return;
    }
    State.SetIterationTime(times.WindowMs / 1000.0);
    State.counters["window_ms"] = times.WindowMs;
    State.counters["document_ms"] = times.DocumentMs;
  }
}

void BM_Peer(benchmark::State& State) {
  for (auto _ : State) {
    const double shown = StartPeer();
    if (shown < 0) {
      State.SkipWithError("the peer did not show its window");
      return;
    }
    State.SetIterationTime(shown / 1000.0);
    State.counters["window_ms"] = shown;
  }
}

}  // namespace
}  // namespace velvorin::bench

int main(int Argc, char** Argv) {
  using namespace velvorin::bench;
  QCoreApplication application(Argc, Argv);
  if (!Prepare()) {
    std::fprintf(stderr, "cannot prepare the user folders and the document\n");
    return 1;
  }
  // Warm-up starts: the program's first start writes its user folders.
  StartProgram();
  StartPeer();
  for (const char* name : {"program", "qmainwindow"})
    benchmark::RegisterBenchmark(name, std::string(name) == "program" ? BM_Program : BM_Peer)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
  std::vector<char*> args(Argv, Argv + Argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  TRateReporter reporter("window_ms");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  QDir(GSetup.Base).removeRecursively();

  // The medians by the benchmark's own name (the reporter's names carry the run's settings).
  std::map<std::string, std::map<std::string, double>> medians;
  for (const auto& [counter, runs] : reporter.RatesOf)
    for (const auto& [name, value] : runs) medians[counter][name.substr(0, name.find('/'))] = value;
  auto& window = medians["window_ms"];
  auto& document = medians["document_ms"];
  if (!window.count("program") || !window.count("qmainwindow")) return 1;
  std::printf("\nStart-up on the %s platform, medians of 7 starts each\n",
              qPrintable(GSetup.Environment.value(QStringLiteral("QT_QPA_PLATFORM"))));
  std::printf("window shown:     program %8.1f ms   qmainwindow %8.1f ms   ratio program/qmainwindow %.2f\n",
              window["program"], window["qmainwindow"], window["program"] / window["qmainwindow"]);
  std::printf("document shown:   program %8.1f ms   (ratio to the empty window of the peer %.2f)\n",
              document["program"], document["program"] / window["qmainwindow"]);
  return 0;
}
