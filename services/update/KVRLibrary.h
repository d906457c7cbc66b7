#pragma once
// The program's binding to Update.so: loaded from the program folder on first use,
// never linked. Without the library (or its export) every operation returns the
// error Fatal and nothing raises.
#include <memory>
#include <string>

#include "update/api/Client.h"

namespace velvorin {

using update::IKVRClient4D;
using update::TKVRError;
using update::TKVRResultOrError;
using update::TKVRUpdateResult;

class IKVRLibrary : public IKVRClient4D {};

class TKVRLibrary : public IKVRLibrary {
 public:
  std::string GetVersion() override;
  TKVRResultOrError<bool> Initialize(const update::TKVRClient4DConfiguration& Configuration) override;
  TKVRResultOrError<bool> HasUpdate(const std::string& Name) override;
  TKVRResultOrError<std::string> GetChangelog(const std::string& Name) override;
  TKVRResultOrError<bool> GetUpdate(const std::string& Name) override;
  TKVRResultOrError<TKVRUpdateResult> InstallUpdate(const std::string& Name) override;
  TKVRResultOrError<bool> Finalize() override;
  TKVRResultOrError<bool> SetCallback(std::shared_ptr<update::IKVRCallback> Handler) override;

  // Where the library is loaded from; tests point it at a build of their own.
  static void SetLibraryFileName(const std::string& FileName);

 private:
  std::shared_ptr<IKVRClient4D> FClient;
  IKVRClient4D* Client();
};

// Result helpers used throughout the updater.
template <class T>
bool HasError(const TKVRResultOrError<T>& R) {
  return R.Error != TKVRError::NoError;
}
inline bool IsResult(const TKVRResultOrError<bool>& R, bool Value) { return !HasError(R) && R.Result == Value; }
inline std::string ResultOrDefault(const TKVRResultOrError<std::string>& R, const std::string& Default) {
  return HasError(R) ? Default : R.Result;
}
inline TKVRResultOrError<TKVRUpdateResult> FromResult(TKVRUpdateResult Value) { return {Value, TKVRError::NoError}; }
inline TKVRResultOrError<TKVRUpdateResult> FromError(TKVRError Error) {
  return {TKVRUpdateResult::NothingToDo, Error};
}
const char* ErrorName(TKVRError Error);
const char* UpdateResultName(TKVRUpdateResult Result);

}  // namespace velvorin
