#pragma once
// What a request to open a document file carries.
#include <string>

#include "commands/interfaces/Command.h"

namespace velvorin {

class TOpenDocumentCommandParameter : public TCommandParameter {
 public:
  TOpenDocumentCommandParameter(std::string FileName, bool UpdateMRU)
      : FFileName(std::move(FileName)), FUpdateMRU(UpdateMRU) {}
  const std::string& FileName() const { return FFileName; }
  // Whether the opened file joins the recent files.
  bool UpdateMRU() const { return FUpdateMRU; }

 private:
  std::string FFileName;
  bool FUpdateMRU;
};

}  // namespace velvorin
