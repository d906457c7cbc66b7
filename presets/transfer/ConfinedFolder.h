#pragma once
// Files written from outside input (brush package entries) into one folder: names
// are split on both "/" and "\", anything that could leave the folder is refused, and
// files are created exclusively without following links, so neither a crafted name
// nor a link planted in the folder can make a write land elsewhere or replace a file.
#include <optional>
#include <string>
#include <vector>

namespace velvorin {

// The parts of an archive entry name, split on "/" and "\". Nothing, with Reason
// set, for names that are absolute ("/x", "\x", "C:x"), hold "." or ".." parts,
// empty parts, control characters, or a name that ends with a separator.
std::optional<std::vector<std::string>> SplitEntryName(const std::string& Name, std::string& Reason);

enum class TConfinedWrite {
  Written,
  Exists,   // the file was there already (only when not numbered)
  Refused,  // outside the folder, a link in the way, or the file system said no
};

class TConfinedFolder {
 public:
  // Root is made when missing.
  explicit TConfinedFolder(std::string Root);

  const std::string& Root() const { return FRoot; }
  // Writes Bytes to Root/Folder/FileName (Folder empty: Root/FileName). Folder and
  // FileName are single names without separators. Numbered: a taken name becomes
  // "name_N.ext"; otherwise a taken name is left alone (Exists). Path receives the
  // file written; Reason why not.
  TConfinedWrite Write(const std::string& Folder, const std::string& FileName, const std::string& Bytes,
                       bool Numbered, std::string& Path, std::string& Reason);

 private:
  // An open descriptor of Root/Folder, made when missing; -1 with Reason on refusal.
  int OpenFolder(const std::string& Folder, std::string& Reason);

  std::string FRoot;
  std::string FRealRoot;
};

}  // namespace velvorin
