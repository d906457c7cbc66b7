#pragma once
// The temporary files of atomic saves, and their removal once their writer is gone.
// A save writes "<target>.tmp-<pid>-<n>" beside its target and renames it over the
// target when complete; a save killed on the way (kill -9, a crash, a power cut)
// leaves that file behind. Each temporary file in progress is listed in a journal
// folder by a small record naming it, so the next start finds it in whatever folder
// the save went to and removes it when the process that wrote it no longer runs.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velvorin {

// "<Target>.tmp-<pid of this process>-<Number>".
std::string TemporaryFileName(const std::string& Target, uint64_t Number);
// The writing process of a temporary file name (with or without folder); 0 for a
// name of another form.
pid_t TemporaryFileWriter(const std::string& FileName);
// True while a process of this program runs under Pid (another program that got the
// number since does not count).
bool IsTemporaryFileWriterAlive(pid_t Pid);

// The journal folder; empty (the default) keeps no journal. Set once at start-up.
void SetTemporaryFilesJournal(const std::string& Folder);
// Lists a temporary file before it is made, and forgets it when it is renamed or
// removed. Failures only cost the listing.
void JournalTemporaryFile(const std::string& TempName);
void ForgetTemporaryFile(const std::string& TempName);

// Removes the temporary files of writers that are gone: those the journal lists and
// those of our form in Folders. Only regular files of our own names are removed,
// never through a link. Returns how many were removed.
int RemoveDeadTemporaryFiles(const std::vector<std::string>& Folders);

}  // namespace velvorin
