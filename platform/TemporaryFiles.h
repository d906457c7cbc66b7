#pragma once
// The temporary files of atomic saves and their journal. A save writes
// "<target>.tmp-<pid>-<n>" beside its target and renames it over the target when
// complete; a save killed on the way (kill -9, a crash, a power cut) leaves that file
// behind. Each temporary file in progress is listed in a journal folder by a small
// record naming it, so the next start finds it in whatever folder the save went to
// and removes it when the process that wrote it no longer runs (services/
// TemporaryFiles). TSafeFile (platform/SafeFile.h) keeps the journal for every save.
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace velvorin {

// "<Target>.tmp-<pid of this process>-<Number>".
std::string TemporaryFileName(const std::string& Target, uint64_t Number);
// The writing process of a temporary file name (with or without folder); 0 for a
// name of another form.
pid_t TemporaryFileWriter(const std::string& FileName);
// The "<pid>-<n>" part of a temporary file name, which also names its journal record;
// empty for a name of another form.
std::string TemporaryFileSuffix(const std::string& TempName);
// True while a process of this program runs under Pid (another program that got the
// number since does not count).
bool IsTemporaryFileWriterAlive(pid_t Pid);

// The journal folder; empty (the default) keeps no journal. Set once at start-up.
void SetTemporaryFilesJournal(const std::string& Folder);
std::string TemporaryFilesJournal();
// Lists a temporary file before it is made, and forgets it when it is renamed or
// removed. Failures only cost the listing.
void JournalTemporaryFile(const std::string& TempName);
void ForgetTemporaryFile(const std::string& TempName);

}  // namespace velvorin
