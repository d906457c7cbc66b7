#include "pluginhost/core/ModuleLoadGuard.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/Folders.h"
#include "pluginhost/core/PluginCollectorCache.h"
#include "services/Log.h"

namespace velvorin {

namespace {

using Log = TLog<TModuleLoadGuard>;

// One line per module: its checksum, a blank and its path.
std::string Line(const std::string& Path) { return std::to_string(FileChecksum(Path)) + " " + Path; }

// --- what the crash handler reads ---
//
// Everything the handler needs is prepared here beforehand in fixed storage: it may
// only make system calls, never allocate or lock.

constexpr size_t MaxModules = 256;
constexpr size_t MaxText = 2048;
constexpr int MaxDepth = 32;

struct TKnownModule {
  std::atomic<uintptr_t> Start{0};  // code range of the last load; empty before
  std::atomic<uintptr_t> End{0};
  // False once unloaded: a thread the module left running may still crash in the
  // range it had, so the range is kept, but loaded modules are asked first.
  std::atomic<bool> Loaded{false};
  char Line[MaxText];      // the marker's first line
  char Marker[MaxText];    // the marker file of the guard that knows it
  void* Handle = nullptr;  // under GLock, like Loads
  int Loads = 0;
};

struct TCall {
  int Module;
  const char* What;
  bool Durable;
};

TKnownModule GModules[MaxModules];
std::atomic<int> GModuleCount{0};
// The calls into modules in progress on this thread, innermost last: a crash is laid
// at the door of the call on the thread that crashed.
thread_local TCall GCalls[MaxDepth];
thread_local int GDepth = 0;
std::mutex GLock;
struct sigaction GPrevious[NSIG];
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

bool CopyText(char (&To)[MaxText], const std::string& From) {
  if (From.size() + 1 > MaxText) return false;
  std::memcpy(To, From.c_str(), From.size() + 1);
  return true;
}

void WriteAll(int Fd, const char* Text) {
  for (size_t left = std::strlen(Text); left > 0;) {
    const ssize_t written = ::write(Fd, Text, left);
    if (written <= 0) return;
    Text += written;
    left -= size_t(written);
  }
}

// The marker: the module's line, then what it was doing. One open, few writes: what a
// crash leaves is what the kernel holds, so no sync is needed.
void WriteMarker(const TKnownModule& Module, const char* What) {
  const int fd = ::open(Module.Marker, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  WriteAll(fd, Module.Line);
  WriteAll(fd, "\n");
  WriteAll(fd, What);
  WriteAll(fd, "\n");
  ::close(fd);
}

int ModuleAt(uintptr_t Address) {
  const int count = GModuleCount.load(std::memory_order_acquire);
  int unloaded = -1;
  for (int i = 0; i < count; ++i) {
    const uintptr_t start = GModules[i].Start.load(std::memory_order_acquire);
    if (start == 0 || Address < start || Address >= GModules[i].End.load(std::memory_order_acquire)) continue;
    if (GModules[i].Loaded.load(std::memory_order_acquire)) return i;
    if (unloaded < 0) unloaded = i;
  }
  return unloaded;
}

// The module whose code the crashing thread was running, or ran through on its way.
int ModuleOnStack(void* Context) {
#if defined(__x86_64__)
  if (Context) {
    const auto* context = static_cast<const ucontext_t*>(Context);
    if (const int module = ModuleAt(uintptr_t(context->uc_mcontext.gregs[REG_RIP])); module >= 0) return module;
  }
#endif
  void* frames[64];
  const int count = ::backtrace(frames, 64);
  for (int i = 0; i < count; ++i)
    if (const int module = ModuleAt(uintptr_t(frames[i])); module >= 0) return module;
  return -1;
}

void OnCrash(int Signal, siginfo_t* Info, void* Context) {
  const int saved = errno;
  const int depth = GDepth;
  int module = -1;
  const char* what = "outside a call";
  // A call on this thread takes the blame; a crash outside every call is judged by
  // the code it ran through.
  if (depth > 0 && depth <= MaxDepth) {
    module = GCalls[depth - 1].Module;
    what = GCalls[depth - 1].What;
  } else if (depth == 0) {
    module = ModuleOnStack(Context);
  }
  if (module >= 0) WriteMarker(GModules[module], what);
  // The program ends as it would have without this handler.
  sigaction(Signal, &GPrevious[Signal], nullptr);
  if (Info == nullptr || Info->si_code <= 0) raise(Signal);
  errno = saved;
}

void InstallCrashHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    void* warm[1];
    ::backtrace(warm, 1);  // loads the unwinder now, not inside the handler
    // The thread that installs (the main thread) can report its own stack overflow.
    static char alternate[65536];
    stack_t stack{};
    stack.ss_sp = alternate;
    stack.ss_size = sizeof alternate;
    stack_t old{};
    if (sigaltstack(nullptr, &old) == 0 && (old.ss_flags & SS_DISABLE)) sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (const int signal : CrashSignals) sigaction(signal, &action, &GPrevious[signal]);
  });
}

// The module's slot, made when first seen; -1 when the table is full or the texts
// do not fit (the durable marker still works for those). Holds GLock.
int KnownModule(const std::string& Path, const std::string& Marker) {
  const std::string line = Line(Path);
  const int count = GModuleCount.load(std::memory_order_relaxed);
  for (int i = 0; i < count; ++i)
    if (line == GModules[i].Line) {
      CopyText(GModules[i].Marker, Marker);
      return i;
    }
  if (size_t(count) == MaxModules) return -1;
  TKnownModule& slot = GModules[count];
  if (!CopyText(slot.Line, line) || !CopyText(slot.Marker, Marker)) return -1;
  GModuleCount.store(count + 1, std::memory_order_release);
  return count;
}

struct TCodeRange {
  const link_map* Map;
  uintptr_t Start = UINTPTR_MAX;
  uintptr_t End = 0;
};

// The span of the loadable segments of the object that Handle loaded.
bool CodeRangeOf(void* Handle, uintptr_t& Start, uintptr_t& End) {
  link_map* map = nullptr;
  if (dlinfo(Handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return false;
  TCodeRange range{map};
  dl_iterate_phdr(
      [](dl_phdr_info* Info, size_t, void* Data) {
        auto* range = static_cast<TCodeRange*>(Data);
        if (Info->dlpi_addr != range->Map->l_addr || !Info->dlpi_name ||
            std::strcmp(Info->dlpi_name, range->Map->l_name) != 0)
          return 0;
        for (int i = 0; i < Info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = Info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD) continue;
          range->Start = std::min<uintptr_t>(range->Start, Info->dlpi_addr + segment.p_vaddr);
          range->End = std::max<uintptr_t>(range->End, Info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
        }
        return 1;
      },
      &range);
  if (range.End <= range.Start) return false;
  Start = range.Start;
  End = range.End;
  return true;
}

std::string ReadLine(std::istream& In) {
  std::string line;
  std::getline(In, line);
  return line;
}

}  // namespace

TModuleLoadGuard::TModuleLoadGuard(std::string Folder) : FFolder(std::move(Folder)) {}

TModuleLoadGuard::~TModuleLoadGuard() = default;

std::string TModuleLoadGuard::MarkerFile() const { return PathCombine(FFolder, "Loading Module"); }
std::string TModuleLoadGuard::BlockedFile() const { return PathCombine(FFolder, "Blocked Modules"); }

bool TModuleLoadGuard::Recover() {
  if (!FileExists(MarkerFile())) return false;
  std::ifstream in(MarkerFile());
  const std::string line = ReadLine(in);
  std::string what = ReadLine(in);
  in.close();
  ::unlink(MarkerFile().c_str());
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) return false;
  if (what.empty()) what = "while loading";
  Log::Error("Module %s crashed the program %s; it is skipped until it changes", line.substr(blank + 1), what);
  std::ofstream(BlockedFile(), std::ios::app) << line << '\n';
  return true;
}

bool TModuleLoadGuard::IsBlocked(const std::string& Path) const {
  const std::string wanted = Line(Path);
  std::ifstream in(BlockedFile());
  for (std::string line; std::getline(in, line);)
    if (line == wanted) {
      Log::Warning("Skipping module %s: it crashed the program", Path);
      return true;
    }
  return false;
}

void TModuleLoadGuard::Begin(const std::string& Path, const char* What, bool Durable) {
  InstallCrashHandler();
  std::lock_guard lock(GLock);
  const int module = KnownModule(Path, MarkerFile());
  if (Durable) {
    std::error_code error;
    std::filesystem::create_directories(FFolder, error);
    if (module >= 0) {
      WriteMarker(GModules[module], What);
    } else if (std::ofstream marker(MarkerFile(), std::ios::trunc); !(marker << Line(Path) << '\n' << What << '\n')) {
      Log::Warning("Cannot mark module %s", Path);
    }
  }
  if (GDepth < MaxDepth) GCalls[GDepth] = TCall{module, What, Durable};
  std::atomic_signal_fence(std::memory_order_seq_cst);  // the handler sees the call before the depth
  ++GDepth;
}

void TModuleLoadGuard::End() {
  std::lock_guard lock(GLock);
  const int depth = GDepth;
  if (depth == 0) return;
  GDepth = depth - 1;
  if (depth > MaxDepth || !GCalls[depth - 1].Durable) return;
  // The call returned: its marker goes, or names the durable call around it again.
  const TCall* outer = depth >= 2 ? &GCalls[depth - 2] : nullptr;
  if (outer && outer->Durable && outer->Module >= 0)
    WriteMarker(GModules[outer->Module], outer->What);
  else
    ::unlink(MarkerFile().c_str());
}

void TModuleLoadGuard::Watch(const std::string& Path, void* Handle) {
  if (Handle == nullptr) return;
  InstallCrashHandler();
  std::lock_guard lock(GLock);
  const int module = KnownModule(Path, MarkerFile());
  if (module < 0) return;
  TKnownModule& known = GModules[module];
  if (known.Loads++ > 0) return;
  known.Handle = Handle;
  uintptr_t start = 0, end = 0;
  if (!CodeRangeOf(Handle, start, end)) return;
  // Modules unloaded before kept the range they had; one that overlaps this load no
  // longer owns those addresses.
  for (int i = 0; i < GModuleCount.load(std::memory_order_relaxed); ++i) {
    TKnownModule& other = GModules[i];
    if (i == module || other.Loaded.load(std::memory_order_relaxed)) continue;
    if (other.Start.load(std::memory_order_relaxed) < end && start < other.End.load(std::memory_order_relaxed))
      other.Start.store(0, std::memory_order_release);
  }
  known.Start.store(0, std::memory_order_release);
  known.End.store(end, std::memory_order_release);
  known.Start.store(start, std::memory_order_release);
  known.Loaded.store(true, std::memory_order_release);
}

void TModuleLoadGuard::Unwatch(void* Handle) {
  if (Handle == nullptr) return;
  std::lock_guard lock(GLock);
  const int count = GModuleCount.load(std::memory_order_relaxed);
  for (int i = 0; i < count; ++i) {
    TKnownModule& known = GModules[i];
    if (known.Handle != Handle || --known.Loads > 0) continue;
    known.Loaded.store(false, std::memory_order_release);
    known.Handle = nullptr;
    known.Loads = 0;
  }
}

}  // namespace velvorin
