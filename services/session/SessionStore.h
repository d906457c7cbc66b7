#pragma once
// The session ("Session.xml"): one XML entry per section, one item per key. Store
// objects are not shared (every user resolves its own), so one process-wide lock
// guards every store object's work on its document and on the file.
#include <memory>
#include <optional>
#include <string>

#include "services/Log.h"
#include "services/interfaces/SessionStore.h"
#include "services/xml/XMLParser.h"

namespace velvorin {

class TSessionXMLParser : public TXMLDocument<TCustomXMLParser, TSessionXMLParser> {
 public:
  using TXMLDocument::TXMLDocument;
  static TXMLDefinition GetDefinition();
};

class TSessionStore : public ISessionStore {
 public:
  TSessionStore();
  ~TSessionStore() override;

  bool CreateEmpty(const std::string& FileName) override;
  bool LoadFrom(const std::string& FileName) override;
  // Writes to the file named at CreateEmpty or LoadFrom; fileName only names it in
  // the failure message.
  bool SaveTo(const std::string& FileName) override;
  // Adds the keys the section lacks and replaces the values of those it has.
  bool WriteSection(TSessionSection Section, const TSessionValues* Values) override;
  std::optional<TSessionValues> ReadSection(TSessionSection Section) override;
  void Unload() override;
  bool Loaded() override;

 private:
  using Log = TLog<TSessionStore>;
  // Creates the document, reading the file when parseFile is set; False when
  // already loaded or on failure (logged with the failure text).
  bool Open(const std::string& FileName, bool ParseFile, const char* Failure);
  std::unique_ptr<TSessionXMLParser> FData;
};

}  // namespace velvorin
