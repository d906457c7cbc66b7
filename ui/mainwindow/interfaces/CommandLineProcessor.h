#pragma once
// Opens file names given on the command line, dropped on the document area or handed
// over by a second copy: documents, event recordings or preset files.
#include <string>
#include <vector>

namespace velvorin {

class ICommandLineProcessor {
 public:
  virtual ~ICommandLineProcessor() = default;
  // The first name's kind decides; names of another kind and missing files leave the
  // list, which then holds what was opened.
  virtual void Process(std::vector<std::string>& Params) = 0;
  virtual void Process(const std::string& Param) = 0;
  // The program's own arguments, once, after the main window is shown.
  virtual void ProcessParams() = 0;
};

}  // namespace velvorin
