#pragma once
// The operating system's folders, volumes and memory, as the program asks for them:
// XDG base folders in place of the shell folders, /proc/self/exe for the program's
// file, statvfs for free disk space, /proc/meminfo and sysconf for memory with the
// cgroup v2 limit as ceiling.
#include <cstdint>
#include <optional>
#include <string>

namespace velvorin {

// $HOME, else the password database's home folder, else "/".
std::string HomeFolder();
// XDG base folders: the variable when it holds an absolute path, else the default
// under the home folder (~/.local/share, ~/.cache, ~/.local/state).
std::string UserDataHome();   // roaming application data
std::string UserCacheHome();  // local application data
std::string UserStateHome();  // common application data
// $TMPDIR when set and non-empty, else "/tmp"; no trailing delimiter.
std::string TempPath();
// Full path of the running program's file; empty when /proc is unavailable.
std::string ExecutableFile();
// The folder of the program's own files (plug-ins, standard files, the update
// library): the executable's folder, "." when it is unknown. Tests give each test a
// folder of its own with SetProgramFolder, so no test writes beside the test programs;
// an empty Folder goes back to the executable's folder.
std::string ProgramFolder();
void SetProgramFolder(const std::string& Folder);

// Joins two path parts with exactly one "/" between them.
std::string PathCombine(const std::string& A, const std::string& B);
std::string IncludeTrailingPathDelimiter(const std::string& Path);
std::string ExcludeTrailingPathDelimiter(const std::string& Path);
std::string ExtractFileDir(const std::string& Path);   // "" when there is no "/"
std::string ExtractFileName(const std::string& Path);  // the part after the last "/"
bool DirectoryExists(const std::string& Path);
bool FileExists(const std::string& Path);  // a regular file (or a link to one)

// Bytes available to the calling user on the volume of path; nothing on failure.
std::optional<int64_t> FreeBytesAvailable(const std::string& Path);

struct TMemoryStatus {
  int64_t TotalPhysical = 0;
  int64_t AvailablePhysical = 0;
};

// Physical memory of the machine, capped by the process's cgroup v2 memory.max (and
// that of its ancestors) when lower; available is capped by limit minus usage.
// Nothing when the system cannot be asked.
std::optional<TMemoryStatus> MemoryStatus();
// The above's total; -1 when the query fails.
int64_t TotalPhysicalMemory();

namespace detail {
// Field "Name:" of /proc/meminfo text in bytes (the file gives kB); nothing if absent.
std::optional<int64_t> MemInfoField(const std::string& Text, const std::string& Name);
// The tightest memory.max of the cgroup named in /proc/self/cgroup text (line
// "0::/path") under cgroupRoot and its ancestors, with that cgroup's memory.current;
// nothing when no limit applies ("max" everywhere or no cgroup v2).
struct TCgroupMemory {
  int64_t Limit = 0;
  std::optional<int64_t> Current;
};
std::optional<TCgroupMemory> CgroupMemoryLimit(const std::string& CgroupRoot,
                                               const std::string& SelfCgroupText);
std::optional<TMemoryStatus> MemoryStatusFrom(const std::string& MeminfoText,
                                              int64_t SysconfTotal,
                                              const std::optional<TCgroupMemory>& Cgroup);
}  // namespace detail

}  // namespace velvorin
