/*
 * Contract of the update service: its channels and install outcomes as named enumerations, and an
 * interface that loads and saves its state through session section maps.
 */
#pragma once
// The program's update service: scheduled checks and installation.
#include "platform/EnumNames.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {

// A text naming one of these, such as "Beta", is read by ValueAs into this enumeration; any other
// text gives the caller's default.
enum class TProductUpdaterChannel { Release, Prerelease, Beta, Nightly };
VELVORIN_ENUM_NAMES(TProductUpdaterChannel, "Release", "Prerelease", "Beta", "Nightly");

enum class TProductUpdaterInstallResult { NoUpdate, Succesful, Cancelled, Error };
VELVORIN_ENUM_NAMES(TProductUpdaterInstallResult, "NoUpdate", "Succesful", "Cancelled", "Error");

class IProductUpdater {
 public:
  virtual ~IProductUpdater() = default;
  virtual void Initialize() = 0;
  virtual bool LoadSession(const TSessionValues* Values) = 0;
  virtual bool SaveSession(TSessionValues* Values) = 0;
  virtual void CheckScheduled() = 0;
  virtual TProductUpdaterInstallResult Install() = 0;
  virtual bool IsBusy() = 0;
  virtual bool HasUpdate() = 0;
};

}  // namespace velvorin
