/*
 * Each library format copies the picked file under a temporary name into the user folder for its
 * kind, migrates and test-reads the copy, and only then links it to its final name and adds its
 * items to the library. The kind-specific steps, meaning the validity check, migration, test read
 * and item lookup, come from the TKind template. Each constructor's settings supply the extension,
 * versions, folder, reserved name and result method.
 */
#include "presets/transfer/PresetsImporterFormats.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/AsciiText.h"
#include "platform/Folders.h"
#include "presets/libraries/CapturedLibrary.h"
#include "presets/libraries/CustomShapeLibrary.h"
#include "presets/libraries/GradientLibrary.h"
#include "presets/libraries/ImagestampLibrary.h"
#include "presets/libraries/PaperLibrary.h"
#include "services/ApplicationFolders.h"
#include "services/Common.h"
#include "services/Log.h"
#include "services/StreamHelper.h"

namespace velvorin {

namespace fs = std::filesystem;

namespace {

// The copy being checked: a name the libraries' file masks never match, removed
// unless it was renamed into place.
class TImportCopy {
 public:
  TImportCopy(const std::string& Source, const std::string& Folder) {
    // The copy is made in the target folder itself so the later link to the final name stays on
    // one file system.
    fs::create_directories(Folder);
    std::string pattern = PathCombine(Folder, ".import-XXXXXX");
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw EFOpenError("Cannot make a file in " + Folder);
    ::close(fd);
    FPath = pattern;
    // mkstemp has already created an empty file at this path, which copy_file must overwrite.
    fs::copy_file(Source, FPath, fs::copy_options::overwrite_existing);
  }
  ~TImportCopy() {
    std::error_code error;
    if (!FPath.empty()) fs::remove(FPath, error);
  }
  const std::string& Path() const { return FPath; }
  // Renames the copy to Target unless a file took that name meanwhile.
  bool MoveTo(const std::string& Target) {
    // link fails when Target already exists, so unlike a rename it never replaces another file.
    if (::link(FPath.c_str(), Target.c_str()) != 0) return false;
    std::error_code error;
    fs::remove(FPath, error);
    FPath.clear();
    return true;
  }

 private:
  std::string FPath;
};

}  // namespace

bool TPresetsImporterLibraryFormat::CanImport(const std::string& FileExt) {
  return SameAsciiText(FileExt, FSettings.Extension);
}

std::string TPresetsImporterLibraryFormat::TargetName(const std::string& FileName) const {
  const std::string name = fs::path(FileName).filename().string();
  // A name equal to the kind's reserved library file is flagged to GetUniqueFileName; VSH has no
  // reserved name, so its files are never flagged.
  const bool reserved = !FSettings.ReservedFileName.empty() && SameAsciiText(name, FSettings.ReservedFileName);
  return GetUniqueFileName(PathCombine(FSettings.TargetFolder(), name), reserved);
}

TPresetsImporterResult TPresetsImporterLibraryFormat::Import(const std::string& FileName) {
  TPresetsImporterResult result;
  if (!FileExists(FileName) || !IsValid(FileName)) return result;
  TImportCopy copy(FileName, FSettings.TargetFolder());
  // Migration works on the copy, leaving the picked file as it was.
  Migrate(copy.Path());
  bool clean = false;
  try {
    clean = ReadsCleanly(copy.Path());
  } catch (const std::exception& e) {
    // A read that throws is logged and counts as damaged.
    TLog<TPresetsImporterLibraryFormat>::Warning(e, "Import of " + FileName + " refused");
  }
  if (!clean) {
    result.AddRefused(fs::path(FileName).filename().string() + ": the file is damaged or holds no presets");
    return result;
  }
  std::string target = TargetName(FileName);
  // Up to nine names are tried, the first from TargetName and each later one from
  // GetUniqueFileName; a ninth failure throws, and the copy's destructor removes the temporary
  // file.
  for (int attempt = 0; !copy.MoveTo(target); ++attempt) {
    if (attempt == 8) throw EFOpenError("Cannot store the imported file " + target);
    target = GetUniqueFileName(target, true);
  }
  // Items are added from the stored file, and each one's name is reported through the kind's
  // result method.
  for (const TGUID& id : AddItems(target)) (result.*FSettings.AddName)(NameOf(id));
  return result;
}

template <class TKind, class TLibrary>
bool TPresetsImporterKindFormat<TKind, TLibrary>::IsValid(const std::string& FileName) {
  return TKind::TReader::IsValid(FileName, FSettings.Versions);
}

template <class TKind, class TLibrary>
void TPresetsImporterKindFormat<TKind, TLibrary>::Migrate(const std::string& FileName) {
  TKind::TUpdater::Migrate(FileName);
}

template <class TKind, class TLibrary>
bool TPresetsImporterKindFormat<TKind, TLibrary>::ReadsCleanly(const std::string& FileName) {
  TFileStream stream(FileName, TFileMode::OpenRead);
  typename TKind::TReader reader(&stream);
  // A header that fails to read is refused, and so is one that lists no items.
  if (!reader.ReadFile() || reader.FItems.empty()) return false;
  for (const auto& record : reader.FItems) {
    // Every item's data is read and freed at once, so a read that throws for any item refuses the
    // whole file.
    auto data = TKind::ReadItemData(record, stream);
    TPresetDataTraits<typename TKind::TData>::Free(data);
  }
  return true;
}

// Settings in order: extension, accepted file versions, target folder, reserved file name and the
// result method for names.
TPresetsImporterCBRFormat::TPresetsImporterCBRFormat(std::shared_ptr<ICapturedLibrary> Library)
    : TPresetsImporterKindFormat(std::move(Library), {".CBR", {30, 40, 50}, &GetUserCapturedFolder,
                                                      "Custom Captured.cbr", &TPresetsImporterResult::AddCaptured}) {}

TPresetsImporterPAPFormat::TPresetsImporterPAPFormat(std::shared_ptr<IPaperLibrary> Library)
    : TPresetsImporterKindFormat(std::move(Library), {".PAP", {30, 40, 50}, &GetUserPapersFolder, "Custom Paper.pap",
                                                      &TPresetsImporterResult::AddPaper}) {}

TPresetsImporterIMSFormat::TPresetsImporterIMSFormat(std::shared_ptr<IImagestampLibrary> Library)
    : TPresetsImporterKindFormat(std::move(Library), {".IMS", {20, 30, 40}, &GetUserImagestampsFolder,
                                                      "Custom Imagestamp.ims", &TPresetsImporterResult::AddImagestamp}) {}

TPresetsImporterGRDFormat::TPresetsImporterGRDFormat(std::shared_ptr<IGradientLibrary> Library)
    : TPresetsImporterKindFormat(std::move(Library), {".GRD", {30, 40, 50}, &GetUserGradientsFolder,
                                                      "Custom Gradient.grd", &TPresetsImporterResult::AddGradient}) {}

TPresetsImporterVSHFormat::TPresetsImporterVSHFormat(std::shared_ptr<ICustomShapeLibrary> Library)
    : TPresetsImporterKindFormat(std::move(Library), {".VSH", {2, 3}, &GetUserCustomShapesFolder, "",
                                                      &TPresetsImporterResult::AddCustomShape}) {}

// The template members are defined in this file, so each of the five kinds is instantiated here
// for other files to link against.
template class TPresetsImporterKindFormat<TCapturedLibraryKind, ICapturedLibrary>;
template class TPresetsImporterKindFormat<TPaperLibraryKind, IPaperLibrary>;
template class TPresetsImporterKindFormat<TImagestampLibraryKind, IImagestampLibrary>;
template class TPresetsImporterKindFormat<TGradientLibraryKind, IGradientLibrary>;
template class TPresetsImporterKindFormat<TCustomShapeLibraryKind, ICustomShapeLibrary>;

}  // namespace velvorin
