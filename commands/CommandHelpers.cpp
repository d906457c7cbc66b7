/*
 * Small shared pieces that document commands call around their work. TProgressScope shows the
 * progress window when constructed and hides it when destroyed, and ProgressForwarder sends worker
 * percentages to the same window. BeginStep, Directed and PushCreation open an undo step and fill
 * it, in a fixed order, with the data undo needs. The byte estimates, preference reads, name
 * helpers and NewGUID are independent functions; the only state they keep is the per-thread random
 * generator in NewGUID.
 */
#include "commands/CommandHelpers.h"

#include <cstring>
#include <random>

#include <QString>

#include "platform/Format.h"
#include "tessel/ChannelConversation.h"
#include "services/ApplicationFolders.h"
#include "services/Application.h"

namespace velvorin {

TProgressScope::TProgressScope(IProgress& Progress, ILocalization& Localization, const char* Text, int32_t Steps)
    : FProgress(Progress) {
  // The caption is translated before display; Steps goes to Show unchanged.
  FProgress.Show(Localization.TranslateText(Text), Steps);
}

TProgressScope::~TProgressScope() {
  // Destructors are implicitly noexcept, so an exception escaping Hide here would terminate the
  // program; it is swallowed instead.
  try {
    FProgress.Hide();
  } catch (...) {
  }
}

TProcessProgressEvent ProgressForwarder(IProgress& Progress) {
  // The lambda captures Progress by reference, so the progress object must outlive every call of
  // the returned callback.
  return [&Progress](uint8_t Percent) { Progress.Update(Percent); };
}

THistoryAdd BeginStep(TDocumentData& Document, ILocalization& Localization, const char* Caption) {
  THistory* history = Document.History();
  // A document without history gets an empty THistoryAdd, so callers must cope with a step that
  // records nothing.
  if (!history) return {};
  return history->BeginAdd(Localization.TranslateText(Caption), THistoryEntryKind::Default);
}

THistoryItemCustomData& Directed(THistoryItemCustomData& Data, TRestoreDirections Directions) {
  Data.SetPopDirections(Directions);
  return Data;
}

int64_t BitmapBytes(const TTesselBitmap* Bitmap) {
  if (!Bitmap || Bitmap->Empty()) return 0;
  // Widening Width to 64 bits before multiplying keeps the product exact: 40000 × 40000 × 4 is
  // 6,400,000,000, beyond the int32 range.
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
  // An entry that is unset or of another type yields Default rather than letting std::get throw.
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
  // Only '/' separates, so "photos/cat.png" gives "cat.png"; a name without '/' comes back whole.
  return slash == std::string::npos ? FileName : FileName.substr(slash + 1);
}

std::string UniqueName(std::string Name, ILocalization& Localization, int32_t Tries,
                       const std::function<bool(const std::string&)>& Taken) {
  const std::string pattern = Localization.TranslateText("%s Copy");
  // NamePart drops any folder on each round, so a taken "a/Pic" becomes "Pic Copy"; when Tries
  // runs out, the last candidate is returned even if it is still taken.
  for (int32_t i = 0; i < Tries && Taken(Name); ++i) Name = FormatTranslated(pattern, "%s Copy", NamePart(Name));
  return Name;
}

bool SameText(const std::string& A, const std::string& B) {
  return QString::fromStdString(A).compare(QString::fromStdString(B), Qt::CaseInsensitive) == 0;
}

std::string UniqueDocumentName(IDocuments& Documents, ILocalization& Localization, const std::string& Name) {
  const auto open = Documents.GetAll();
  // The open documents are read once before the search, so each candidate is checked against the
  // same snapshot.
  return UniqueName(Name, Localization, 999, [&](const std::string& Candidate) {
    for (const auto& document : open)
      if (document && document->Data() && SameText(NamePart(document->Data()->FileName()), Candidate)) return true;
    return false;
  });
}

void OpenWindow(IDocuments& Documents, IFrames& Frames, std::unique_ptr<TDocumentData>& Data,
                std::shared_ptr<IDocument>& Document) {
  if (!Data) return;
  // When New gives no window, Document keeps its previous value; the navigator is refreshed either
  // way.
  if (auto window = Documents.New(Data)) Document = window;
  Frames.UpdateNavigator({TFrameNavigatorUpdateOption::ViewBox, TFrameNavigatorUpdateOption::Preview});
}

std::string CasedExtension(const std::string& FileName, bool LowerCase) {
  const size_t dot = FileName.find_last_of('.');
  const size_t slash = FileName.find_last_of('/');
  // A dot before the last '/' belongs to a folder, so "v1.2/readme" comes back unchanged;
  // "photo.JPG" with LowerCase gives "photo.jpg".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return FileName;
  const QString extension = QString::fromStdString(FileName.substr(dot));
  return FileName.substr(0, dot) + (LowerCase ? extension.toLower() : extension.toUpper()).toStdString();
}

TColorRGBA16 Widened(const TEventsColorRGB8& Color) {
  const TColorRGB8 c = TEventsColorRGB8Helper::ToColor(Color);
  // Each 8-bit channel is looked up in Channel8To16Table, and the results are passed to
  // TColorRGBA16 in B, G, R order.
  return TColorRGBA16{Channel8To16Table[c.B], Channel8To16Table[c.G], Channel8To16Table[c.R], 32768};
}

void UnsupportedStyle(const TPixelLayer& Layer) {
  throw EInvalidOpException(Format("Unsupported layer style %s", EnumName(Layer.Style())));
}

TGUID NewGUID() {
  // One generator per thread, seeded once from std::random_device, so concurrent calls share no
  // generator state.
  static thread_local std::mt19937_64 random(std::random_device{}());
  const uint64_t a = random(), b = random();
  TGUID id;
  static_assert(sizeof(id) == sizeof(a) + sizeof(b));
  std::memcpy(reinterpret_cast<uint8_t*>(&id), &a, sizeof(a));
  std::memcpy(reinterpret_cast<uint8_t*>(&id) + sizeof(a), &b, sizeof(b));
  // These two masks set the version-4 nibble and the standard variant bits; every other bit stays
  // random.
  id.D3 = uint16_t((id.D3 & 0x0FFF) | 0x4000);
  id.D4[0] = uint8_t((id.D4[0] & 0x3F) | 0x80);
  return id;
}

void PushCreation(THistoryItem& Item, TPixelLayer* Layer) {
  // Layer must be non-null. Properties are pushed first for every style, and each data object is
  // marked to restore only going forward.
  Directed(LayerProperties(Item), RestoreForward);
  LayerProperties(Item).Push(Layer);
  switch (Layer->Style()) {
    case TLayerStyle::Pixel:
      Directed(PixelLayerData(Item), RestoreForward);
      PixelLayerData(Item).Push(Layer);
      break;
    // A text layer carries both its text data and its pixels, so both are pushed.
    case TLayerStyle::Text:
      Directed(TextLayerData(Item), RestoreForward);
      TextLayerData(Item).Push(Layer);
      Directed(PixelLayerData(Item), RestoreForward);
      PixelLayerData(Item).Push(Layer);
      break;
    case TLayerStyle::Group:
      Directed(GroupLayerData(Item), RestoreForward);
      GroupLayerData(Item).Push(Layer);
      break;
  }
  // The creation record is pushed after the data of every case; a style outside the three cases
  // gets only its properties and the creation.
  LayerCreation(Item).Push(Layer);
}


}  // namespace velvorin
