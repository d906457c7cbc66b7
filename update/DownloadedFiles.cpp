/*
 * Records each fetched file with its kind and later removes files from disk by the retention
 * policy; Delete leaves the list itself intact until Clear.
 */
#include "update/DownloadedFiles.h"

#include <filesystem>

namespace velvorin::update {

void TDownloadedFiles::Add(const std::string& FileName, TFileKind Kind) {
  FLog.Debug("Adding file %s", FileName);
  FItems.emplace_back(FileName, Kind);
}

void TDownloadedFiles::Delete(TKVRRetentionPolicy RetentionPolicy) {
  FLog.Debug("Deleting %d files", static_cast<int>(FItems.size()));
  for (const auto& [name, kind] : FItems) {
    // None deletes everything, KeepMetaData deletes only Data files, and any other policy keeps
    // them all.
    const bool deletable = RetentionPolicy == TKVRRetentionPolicy::None ||
                           (RetentionPolicy == TKVRRetentionPolicy::KeepMetaData && kind == TFileKind::Data);
    if (!deletable) {
      FLog.Debug("Skipping %s", name);
      continue;
    }
    FLog.Debug("Deleting %s", name);
    std::error_code ec;
    // The error_code overload turns a missing or undeletable file into a silent skip instead of an
    // exception.
    std::filesystem::remove(name, ec);
  }
}

}  // namespace velvorin::update
