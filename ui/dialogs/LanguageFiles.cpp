/*
 * Reads the fixed-size header of each language file and keeps what it describes. ReadHeader takes
 * exactly HeaderSize bytes and checks them through TTranslation. It then decodes a date, three
 * UTF-16LE text fields, a four-part version and an official flag at fixed offsets. TLanguageFiles
 * loads every "*.lng" file in a folder through the resource service and keeps only files whose
 * header passed, so its indices count valid files only.
 */
#include "ui/dialogs/LanguageFiles.h"

#include <QString>
#include <array>
#include <stdexcept>

#include "platform/Folders.h"
#include "services/ApplicationFolders.h"
#include "services/Translation.h"

namespace velvorin {

namespace {

// Each text field is Units code units of two bytes each: author 12 + 2×100 = 212, where the
// language starts; comment 412 + 2×255 = 922, where the day byte starts.
constexpr size_t AuthorOffset = 12, LanguageOffset = 212, CommentOffset = 412;
constexpr size_t AuthorUnits = 100, LanguageUnits = 100, CommentUnits = 255;
// Day and month are single bytes and the year is a word at 924–925. The version is four words at
// 926–933, and the official flag is byte 934, the last byte of the 935-byte header.
constexpr size_t DayOffset = 922, MonthOffset = 923, YearOffset = 924, VersionOffset = 926, OfficialOffset = 934;

uint16_t Word(const uint8_t* Bytes, size_t Offset) {
  // Little-endian: bytes 0x34 0x12 give 0x1234.
  return static_cast<uint16_t>(Bytes[Offset] | (Bytes[Offset + 1] << 8));
}

// UTF-16LE code units up to the first NUL or the field's end.
std::string Text(const uint8_t* Bytes, size_t Offset, size_t Units) {
  std::u16string text;
  for (size_t i = 0; i < Units; ++i) {
    // Each unit takes two bytes, so unit i sits at Offset + 2i.
    const char16_t unit = Word(Bytes, Offset + 2 * i);
    if (unit == 0) break;
    text += unit;
  }
  // Converted from UTF-16 to UTF-8 through QString.
  return QString::fromStdU16String(text).toStdString();
}

}  // namespace

TLanguageFile::TLanguageFile(const std::shared_ptr<IStandardResources>& Resources, const std::string& Path)
    : FFileName(ExtractFileName(Path)) {
  // With no service or no such file, the object stays invalid and holds only its file name.
  if (!Resources || !Resources->Exists(Path)) return;
  const std::unique_ptr<std::istream> stream = Resources->Load(Path);
  // Load may give a null stream; ReadHeader returns at once for null.
  ReadHeader(stream.get());
}

TLanguageFile::TLanguageFile(std::istream* Stream, const std::string& FileName) : FFileName(FileName) {
  ReadHeader(Stream);
}

void TLanguageFile::ReadHeader(std::istream* Stream) {
  if (!Stream) return;
  std::array<uint8_t, HeaderSize> header{};
  Stream->read(reinterpret_cast<char*>(header.data()), std::streamsize(header.size()));
  // A short header or an impossible date comes from a damaged or foreign file: it is
  // left out like one without the magic, never read past its end.
  if (size_t(Stream->gcount()) != header.size()) return;
  if (!TTranslation::IsHeaderValid(header.data(), TTranslation::HeaderSize)) return;
  // Built as QDate(year, month, day), so a month of 13 or a day of 0 makes it invalid.
  const QDate created(Word(header.data(), YearOffset), header[MonthOffset], header[DayOffset]);
  if (!created.isValid()) return;
  // Fields are stored only after every check passed, so a rejected file keeps its defaults: no
  // texts, created 100-01-01, IsValid false.
  FAuthor = Text(header.data(), AuthorOffset, AuthorUnits);
  FLanguage = Text(header.data(), LanguageOffset, LanguageUnits);
  FComment = Text(header.data(), CommentOffset, CommentUnits);
  FCreated = created;
  FVersion = std::to_string(Word(header.data(), VersionOffset)) + "." + std::to_string(Word(header.data(), VersionOffset + 2)) +
             "." + std::to_string(Word(header.data(), VersionOffset + 4)) + "." +
             std::to_string(Word(header.data(), VersionOffset + 6));
  // Any non-zero byte counts as official.
  FOfficial = header[OfficialOffset] != 0;
  FIsValid = true;
}

TLanguageFiles::TLanguageFiles(std::shared_ptr<IStandardResources> Resources)
    : TLanguageFiles(std::move(Resources), GetLocalesFolder()) {}

TLanguageFiles::TLanguageFiles(std::shared_ptr<IStandardResources> Resources, const std::string& Folder)
    : FResources(std::move(Resources)) {
  if (!FResources) return;
  for (const std::string& path : FResources->GetFiles(Folder, "*.lng")) {
    auto file = std::make_shared<TLanguageFile>(FResources, path);
    // Invalid files are dropped here, so GetFile and FindFile indices count only valid files, in
    // GetFiles order.
    if (file->IsValid()) FFiles.push_back(std::move(file));
  }
}

std::shared_ptr<ILanguageFile> TLanguageFiles::GetFile(int32_t Index) {
  if (Index < 0 || size_t(Index) >= FFiles.size()) throw std::out_of_range("Language file index out of range");
  return FFiles[size_t(Index)];
}

int32_t TLanguageFiles::FindFile(const std::string& FileName) {
  if (FileName.empty()) return -1;
  const QString name = QString::fromStdString(FileName);
  for (size_t i = 0; i < FFiles.size(); ++i)
    if (QString::fromStdString(FFiles[i]->FileName()).compare(name, Qt::CaseInsensitive) == 0) return int32_t(i);
  return -1;
}

}  // namespace velvorin
