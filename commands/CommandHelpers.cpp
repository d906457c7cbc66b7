#include "commands/CommandHelpers.h"

#include <QString>

#include "platform/Format.h"
#include "services/ApplicationFolders.h"
#include "services/Application.h"

namespace velvorin {

TProgressScope::TProgressScope(IProgress& Progress, ILocalization& Localization, const char* Text, int32_t Steps)
    : FProgress(Progress) {
  FProgress.Show(Localization.TranslateText(Text), Steps);
}

TProgressScope::~TProgressScope() {
  try {
    FProgress.Hide();
  } catch (...) {
  }
}

TProcessProgressEvent ProgressForwarder(IProgress& Progress) {
  return [&Progress](uint8_t Percent) { Progress.Update(Percent); };
}

THistoryAdd BeginStep(TDocumentData& Document, ILocalization& Localization, const char* Caption) {
  THistory* history = Document.History();
  if (!history) return {};
  return history->BeginAdd(Localization.TranslateText(Caption), THistoryEntryKind::Default);
}

THistoryItemCustomData& Directed(THistoryItemCustomData& Data, TRestoreDirections Directions) {
  Data.SetPopDirections(Directions);
  return Data;
}

int64_t BitmapBytes(const TTesselBitmap* Bitmap) {
  if (!Bitmap || Bitmap->Empty()) return 0;
  return int64_t(Bitmap->Width()) * Bitmap->Height() * Bitmap->Bpp();
}

int64_t AreaBytes(int64_t Width, int64_t Height, TTesselColorFormat Format) {
  return Width * Height * ColorFormatBpp(Format);
}

int32_t DocumentBpp(const TDocumentData& Document, TTesselColorFormat Format) {
  return ColorFormatBpp(Document.ToColorFormat(Format));
}

int64_t DocumentAlphaBytes(const TDocumentData& Document) {
  return int64_t(Document.Width()) * Document.Height() * DocumentBpp(Document, TTesselColorFormat::RGBA8);
}

bool PreferenceBool(IPreferences& Preferences, TPreferencesEntry Entry, bool Default) {
  const TValue value = Preferences.GetValue(Entry);
  return IsBoolean(value) ? std::get<bool>(value) : Default;
}

int32_t PreferenceInt(IPreferences& Preferences, TPreferencesEntry Entry, int32_t Default) {
  const TValue value = Preferences.GetValue(Entry);
  return IsInteger(value) ? std::get<int32_t>(value) : Default;
}

std::string NewDocumentAppName() {
  return Format("%s %s", ProductName, Format("%d.%d", GetMajorVersion(), GetMinorVersion()));
}

std::string NamePart(const std::string& FileName) {
  const size_t slash = FileName.find_last_of('/');
  return slash == std::string::npos ? FileName : FileName.substr(slash + 1);
}

std::string UniqueName(std::string Name, ILocalization& Localization, int32_t Tries,
                       const std::function<bool(const std::string&)>& Taken) {
  const std::string pattern = Localization.TranslateText("%s Copy");
  for (int32_t i = 0; i < Tries && Taken(Name); ++i) Name = FormatTranslated(pattern, "%s Copy", NamePart(Name));
  return Name;
}

std::string CasedExtension(const std::string& FileName, bool LowerCase) {
  const size_t dot = FileName.find_last_of('.');
  const size_t slash = FileName.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return FileName;
  const QString extension = QString::fromStdString(FileName.substr(dot));
  return FileName.substr(0, dot) + (LowerCase ? extension.toLower() : extension.toUpper()).toStdString();
}

}  // namespace velvorin
