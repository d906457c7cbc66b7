/*
 * Implements the writer base's bookkeeping. Each error is added to a set and logged, and nothing
 * ever clears the set. Progress counts steps set by InitProgress and reports each step as a
 * rounded percent. The memory check and the creator id go to optional handlers, with defaults when
 * no handler is set.
 */
#include "files/vld/WriterBase.h"

#include <algorithm>
#include <cmath>

namespace velvorin {

TWriterBase::TWriterBase(TStream* Stream, TWriterBaseOptions Options) : FStream(Stream), FOptions(Options) {
  if (FStream) FStream->SetPosition(0);
}

void TWriterBase::SetError(TWriterBaseError NewError, const std::string& Msg) {
  FErrors.Include(NewError);
  if (Msg.empty())
    Log::Warning("SetError: %s", EnumName(NewError));
  else
    Log::Warning("SetError: %s (%s)", EnumName(NewError), Msg);
}

void TWriterBase::InitProgress(int32_t Steps) {
  FProgressSteps = Steps;
  FProgressStep = 0;
}

void TWriterBase::StepProgress() {
  // Below one step nothing is reported, which also avoids dividing by zero. With 3 steps the
  // reports are 33, 67 and 100. Extra steps are capped at 100.
  if (FProgressSteps < 1 || !FOnProgress) return;
  ++FProgressStep;
  const double percent = std::nearbyint(double(FProgressStep) * 100.0 / FProgressSteps);
  FOnProgress(static_cast<uint8_t>(std::min(100.0, percent)));
}

bool TWriterBase::CheckMemory(TWriterBaseMemory Memory, int64_t Size) const {
  // Without a handler, every memory request is treated as enough.
  return FOnCheckMemory ? FOnCheckMemory(Memory, Size) : true;
}

std::string TWriterBase::GetCreatorID() const { return FOnGetCreatorID ? FOnGetCreatorID() : "Velvorin"; }

}  // namespace velvorin
