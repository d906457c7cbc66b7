/*
 * Keeps recovery copies of the open documents. Initialize starts a timer at the preferred interval
 * when the recovery preference allows. Each tick starts one background run unless a run is still
 * going or playback is active, and the run copies every open document and saves the copy under its
 * window id. After a complete run, copies that no open document claims are renamed to .bak;
 * Release cancels, waits for the run and turns all copies into backups. The only state the tick
 * and the worker share is FRunning, guarded by FIdleLock and signalled through FIdleChanged, plus
 * the atomic FCanceled.
 */
#include "files/recovery/RecoveryInformation.h"

#include <algorithm>
#include <filesystem>

#include "document/DocumentData.h"
#include "document/operations/Copiers.h"
#include "files/vld/FileSaver.h"
#include "platform/AsciiText.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "services/ApplicationFolders.h"
#include "tessel/Logger.h"

namespace velvorin {

namespace fs = std::filesystem;

// Every15Minutes, for example, gives 15 * 60,000 = 900,000; a value outside the enum falls back to
// the ten-minute default.
int RecoveryIntervalMilliseconds(TRecoveryInterval Interval) {
  switch (Interval) {
    case TRecoveryInterval::Every5Minutes: return 300000;
    case TRecoveryInterval::Every10Minutes: return 600000;
    case TRecoveryInterval::Every15Minutes: return 900000;
    case TRecoveryInterval::Every30Minutes: return 1800000;
    case TRecoveryInterval::Hourly: return 3600000;
  }
  return 600000;
}

namespace {

bool PreferenceOn(IPreferences& Preferences, TPreferencesEntry Entry) {
  // On unless turned off.
  return Preferences.GetValueAs<bool>(Entry, true);
}

TRecoveryInterval PreferredInterval(IPreferences& Preferences) {
  return Preferences.GetValueAs<TRecoveryInterval>(TPreferencesEntry::RecoveryInterval,
                                                   TRecoveryInterval::Every10Minutes);
}

}  // namespace

TRecoveryInformation::TRecoveryInformation(std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ITools> Tools,
                                           std::shared_ptr<IDocuments> Documents)
    : FPreferences(std::move(Preferences)), FTools(std::move(Tools)), FDocuments(std::move(Documents)) {}

// Cancelling first makes a run in progress stop between documents; the wait of up to
// ReleaseWaitMilliseconds lets it finish before the members it uses are destroyed.
TRecoveryInformation::~TRecoveryInformation() {
  FCanceled = true;
  WaitIdle(ReleaseWaitMilliseconds);
}

void TRecoveryInformation::Initialize() {
  // A second call keeps the existing timer. With the preference off no timer is made, and Release
  // then does nothing.
  if (FTimer) return;
  if (!PreferenceOn(*FPreferences, TPreferencesEntry::RecoveryInfo)) return;
  FTimer = std::make_unique<QTimer>();
  FTimer->setInterval(RecoveryIntervalMilliseconds(PreferredInterval(*FPreferences)));
  QObject::connect(FTimer.get(), &QTimer::timeout, [this] { Tick(); });
  FTimer->start();
}

TTaskHandle TRecoveryInformation::Tick() {
  try {
    const std::shared_ptr<ITool> active = FTools ? FTools->GetActive() : nullptr;
    // Playback skips this tick only; the next timeout tries again.
    if (active && active->Name() == TToolName::Playback) return nullptr;
    {
      // Checking and setting FRunning under one lock means two ticks can never both start a run.
      std::lock_guard lock(FIdleLock);
      if (FRunning) return nullptr;
      FRunning = true;
    }
    // Run's exceptions are caught inside the task, so FRunning is always cleared afterwards. Both
    // the condition-variable waiters and the main-thread waiters are then woken.
    return RunTask([this] {
      try {
        Run();
      } catch (const std::exception& e) {
        Log::Error(e, "Error creating recovery information");
      }
      {
        std::lock_guard lock(FIdleLock);
        FRunning = false;
      }
      FIdleChanged.notify_all();
      NotifyWaiters();
    });
  } catch (const std::exception& e) {
    Log::Error(e, "Error processing recovery interval");
    return nullptr;
  }
}

void TRecoveryInformation::Run() {
  const std::string folder = GetRecoveryFolder();
  fs::create_directories(folder);
  std::error_code ec;
  // An error while reading the free space counts as too little. For example, with less than
  // 104,857,600 bytes (100 MiB) available, the run saves nothing.
  const fs::space_info space = fs::space(folder, ec);
  if (ec || space.available < MinimumFreeSpace) {
    TTesselLogger::Warning("Not enough disk space to create recovery information");
    return;
  }
  // Each document is looked up again by id, so one closed since GetAll is skipped. Cancellation is
  // checked between documents, so it takes effect once the current save is done.
  for (const std::shared_ptr<IDocument>& document : FDocuments->GetAll()) {
    if (FCanceled) return;
    if (!document) continue;
    const int32_t id = document->ID();
    const std::shared_ptr<IDocument> open = FDocuments->Get(id);
    if (!open) continue;
    Log::Info("Creating recovery information for %d", id);
    SaveDocument(*open, FileNameOf(id));
  }
  // Stale copies are rotated only after a complete run; a cancelled run leaves the folder as it
  // is.
  if (!FCanceled) RotateStaleFiles();
}

// The user's document is touched only while it is copied; the file is written from
// the private copy, through the saver's temporary file and rename, so a copy on disk
// is always whole.
void TRecoveryInformation::SaveDocument(IDocument& Document, const std::string& FileName) {
  TDocumentData* data = Document.Data();
  if (!data) return;
  const std::unique_ptr<TDocumentData> copy =
      TDocumentDataCopier(data).CopyTo(data->FileName(),
                                       {TDocumentCopierContent::Layer, TDocumentCopierContent::Impasto,
                                        TDocumentCopierContent::Grid, TDocumentCopierContent::Selections,
                                        TDocumentCopierContent::Events},
                                       "", false, "", 100);
  TFileSaver saver(FileName, {TWriterBaseOption::Compression, TWriterBaseOption::Events, TWriterBaseOption::TextEx,
                              TWriterBaseOption::PersGrid, TWriterBaseOption::MirrorPainting,
                              TWriterBaseOption::Exif});
  // A failed save is logged by the saver; the next document still gets its copy.
  saver.SaveDocument(copy.get(), TFileSaverVersion::Version5);
}

// Starts from every *.vld copy and strikes out the one belonging to each document still open,
// compared by file name through SameAsciiText. What remains, such as Document-7.vld after window 7
// closed, becomes a backup.
void TRecoveryInformation::RotateStaleFiles() {
  std::vector<std::string> stale = ListCopies();
  for (const std::shared_ptr<IDocument>& document : FDocuments->GetAll()) {
    if (!document || !FDocuments->Get(document->ID())) continue;
    const std::string own = fs::path(FileNameOf(document->ID())).filename().string();
    const auto match = std::find_if(stale.begin(), stale.end(), [&](const std::string& File) {
      return SameAsciiText(fs::path(File).filename().string(), own);
    });
    if (match != stale.end()) stale.erase(match);
  }
  MakeBackups(stale);
}

// Without a timer, Release does nothing and the copies stay. Otherwise the timer stops before the
// cancel so no new run can start. The copies become backups even if the wait throws, and the
// exception is passed on.
void TRecoveryInformation::Release() {
  if (!FTimer) return;
  try {
    FTimer->stop();
    FCanceled = true;
    WaitIdle(ReleaseWaitMilliseconds);
    FTimer.reset();
  } catch (...) {
    MakeBackups(ListCopies());
    throw;
  }
  MakeBackups(ListCopies());
}

std::vector<std::string> TRecoveryInformation::Get() { return ListCopies(); }

// Waits at most Milliseconds for FRunning to be false. The predicate is checked first, so the wait
// returns at once when no run is active.
void TRecoveryInformation::WaitIdle(int Milliseconds) {
  const auto idle = [this] {
    std::lock_guard lock(FIdleLock);
    return !FRunning;
  };
  // The main thread keeps serving hand-overs while it waits.
  if (IsMainThread()) {
    WaitServingFor(idle, std::chrono::milliseconds(Milliseconds));
    return;
  }
  std::unique_lock lock(FIdleLock);
  FIdleChanged.wait_for(lock, std::chrono::milliseconds(Milliseconds), [this] { return !FRunning; });
}

// Window id 7, for example, gives Document-7.vld in the recovery folder.
std::string TRecoveryInformation::FileNameOf(int32_t ID) {
  return (fs::path(GetRecoveryFolder()) / Format("Document-%d.vld", ID)).string();
}

std::vector<std::string> TRecoveryInformation::ListCopies() {
  std::vector<std::string> result;
  std::error_code ec;
  for (fs::directory_iterator it(GetRecoveryFolder(), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".vld") result.push_back(it->path().string());
  // By name, so restored documents are numbered the same way on every machine.
  std::sort(result.begin(), result.end());
  return result;
}

// An existing backup with the same name is removed first so the rename can take its place; for
// example, Document-3.vld becomes Document-3.bak.
void TRecoveryInformation::MakeBackups(const std::vector<std::string>& FileNames) {
  for (const std::string& file : FileNames) {
    const fs::path backup = fs::path(file).replace_extension(".bak");
    if (fs::exists(backup)) fs::remove(backup);
    fs::rename(file, backup);
  }
}

}  // namespace velvorin
