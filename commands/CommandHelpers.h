#pragma once
// What the commands share: the document behind a window, the parameter of the
// command's own class, the undo step and progress brackets, memory estimates and
// the preference reads.
#include <cstdint>
#include <memory>
#include <string>

#include "commands/interfaces/Command.h"
#include "files/events/Types.h"
#include "document/DocumentData.h"
#include "document/history/History.h"
#include "document/history/ItemHelper.h"
#include "platform/Scope.h"
#include "services/ProcessProgress.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "tessel/Bitmap.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// The document a window shows; null without window.
inline TDocumentData* DataOf(const std::shared_ptr<IDocument>& Document) {
  return Document ? Document->Data() : nullptr;
}

// The parameter when it is of the command's own class, else null.
template <class T>
T* ParameterAs(TCommandParameter* Parameter) {
  return dynamic_cast<T*>(Parameter);
}

// The progress window from Show until the scope ends (on every path).
class TProgressScope {
 public:
  TProgressScope(IProgress& Progress, ILocalization& Localization, const char* Text, int32_t Steps);
  ~TProgressScope();
  TProgressScope(const TProgressScope&) = delete;
  TProgressScope& operator=(const TProgressScope&) = delete;
  // Forwards a percentage of the work (0..100).
  void Update(int32_t Percent) { FProgress.Update(Percent); }

 private:
  IProgress& FProgress;
};

// The progress callback of the document workers, forwarded to the progress window.
TProcessProgressEvent ProgressForwarder(IProgress& Progress);

// Opens one undo step with the translated caption (kind Default); the step closes
// when the result goes, also when recording raises. Empty when the history refused.
THistoryAdd BeginStep(TDocumentData& Document, ILocalization& Localization, const char* Caption);

// A data object of the step, its restore directions set before the push.
THistoryItemCustomData& Directed(THistoryItemCustomData& Data, TRestoreDirections Directions);
inline constexpr TRestoreDirections RestoreBack{TRestoreDirection::Back};
inline constexpr TRestoreDirections RestoreForward{TRestoreDirection::Forward};

// What undo needs of a layer that a step creates, pushed after the creation:
// its properties and content by style, restored only going forward, then the creation.
void PushCreation(THistoryItem& Item, TPixelLayer* Layer);

// Bytes of a bitmap (0 for none or an empty one).
int64_t BitmapBytes(const TTesselBitmap* Bitmap);
int64_t AreaBytes(int64_t Width, int64_t Height, TTesselColorFormat Format);
// The document's canvas in its format with alpha (RGBA8 or RGBA16).
int64_t DocumentAlphaBytes(const TDocumentData& Document);
// Bytes per pixel of Format at the document's depth.
int32_t DocumentBpp(const TDocumentData& Document, TTesselColorFormat Format);
// A rectangle of whole pixels, each edge to the nearest integer (halves to even).
inline TRect PixelRect(const TFloatRect& Rect) { return RoundRect(Rect); }

bool PreferenceBool(IPreferences& Preferences, TPreferencesEntry Entry, bool Default = false);
int32_t PreferenceInt(IPreferences& Preferences, TPreferencesEntry Entry, int32_t Default = 0);

// A recorded 8-bit colour widened to 16 bits per channel, alpha full (32768).
TColorRGBA16 Widened(const TEventsColorRGB8& Color);

// Raised when a step meets a layer of a style it cannot take (CanExecute normally
// refuses first).
[[noreturn]] void UnsupportedStyle(const TPixelLayer& Layer);

// A new random id (version 4).
TGUID NewGUID();

// The application name written into new documents: "Velvorin 8.0".
std::string NewDocumentAppName();
// The name part of a path (after the last "/").
std::string NamePart(const std::string& FileName);
// Name, or "Name Copy" (translated), "Name Copy Copy" ... up to Tries times, until
// Taken answers False.
std::string UniqueName(std::string Name, ILocalization& Localization, int32_t Tries,
                       const std::function<bool(const std::string&)>& Taken);
// Name, or its "Copy" form while an open document's name part is the same (ignoring
// case), at most 999 times.
std::string UniqueDocumentName(IDocuments& Documents, ILocalization& Localization, const std::string& Name);
bool SameText(const std::string& A, const std::string& B);
// Opens a window for a document built in Execute (handing it over) and hands the
// window back through Document; refreshes the navigator.
void OpenWindow(IDocuments& Documents, IFrames& Frames, std::unique_ptr<TDocumentData>& Data,
                std::shared_ptr<IDocument>& Document);
// Upper or lower case extension, as the preference LowerCaseFileExtension says.
std::string CasedExtension(const std::string& FileName, bool LowerCase);

}  // namespace velvorin
