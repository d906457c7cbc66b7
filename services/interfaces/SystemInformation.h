#pragma once
// A plain-text report of the computer, the installation, the settings and an error.
#include <string>
#include <vector>

#include "platform/EnumNames.h"
#include "platform/EnumSet.h"

namespace velvorin {

enum class TSystemInformationContent { Defaults, Errors, FileVersions, SessionData, PersonalData };
VELVORIN_ENUM_NAMES(TSystemInformationContent, "Defaults", "Errors", "FileVersions",
                    "SessionData", "PersonalData");
using TSystemInformationContents = TEnumSet<TSystemInformationContent>;

class ISystemInformation {
 public:
  virtual ~ISystemInformation() = default;
  // The lines of the requested blocks, in the order Defaults, Errors, FileVersions.
  virtual std::vector<std::string> Get(TSystemInformationContents Contents,
                                       const std::string& ErrorMsg) = 0;
};

}  // namespace velvorin
