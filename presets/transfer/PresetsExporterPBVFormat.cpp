/*
 * Export resolves the id as a category, or else as a variant plus the first category holding it,
 * then writes the category picture, the comment and each chosen variant under the translated
 * folder name. Variant definitions come from the XML writer in a throwaway folder and are read
 * back as bytes, and captured-type variants also get their tip image in two encodings. FPBVFile is
 * reopened for each export, and a guard calls Discard when Export returns or throws.
 */
#include "presets/transfer/PresetsExporterPBVFormat.h"

#include <QBuffer>
#include <QImage>
#include <sstream>
#include <filesystem>
#include <stdlib.h>

#include "paintcore/Types.h"
#include "services/StreamHelper.h"

#include "presets/brushes/BrushCategory.h"
#include "presets/brushes/BrushVariantXML.h"
#include "services/ApplicationFolders.h"
#include "services/Common.h"
#include "platform/Folders.h"

namespace velvorin {

namespace {

constexpr const char* ProgramDisplayName = "Velvorin";

// The definition as the writer stores it, written through a file of a private
// temporary folder.
std::string DefinitionBytes(IBrushVariant& Variant, const std::string& Name) {
  // mkdtemp replaces the trailing XXXXXX in place with a unique suffix and creates the folder, so
  // separate exports get separate folders.
  std::string folder = GetTempFolder() + "pbv-XXXXXX";
  if (!::mkdtemp(folder.data())) throw EWriteError("Cannot make a temporary folder");
  // Removes the folder and its file when the function returns or throws; removal errors are
  // ignored.
  struct TRemover {
    std::string Folder;
    ~TRemover() {
      std::error_code error;
      std::filesystem::remove_all(Folder, error);
    }
  } remover{folder};
  TBrushVariantXMLWriter writer(PathCombine(folder, "variant.xml"));
  writer.WriteFile(Variant.Id(), Name, Variant.GetInput(), Variant.GetPresets(), Variant.GetSettings());
  // The bytes are taken before the remover deletes the written file.
  return writer.ToBytes();
}

}  // namespace

// Reads Width bytes from each source row, one per pixel, so Data must hold 8-bit grey.
std::string EncodeCapturedImage(const TPaintCoreBuffer& Data, const char* Format) {
  QImage image(Data.Width, Data.Height, QImage::Format_RGB32);
  for (int32_t y = 0; y < Data.Height; ++y) {
    const uint8_t* source = Data.Row(y);
    uint8_t* target = image.scanLine(y);
    for (int32_t x = 0; x < Data.Width; ++x) {
      target[4 * x] = target[4 * x + 1] = target[4 * x + 2] = source[x];
      target[4 * x + 3] = 255;
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The quality of 90 governs the JPEG encoding.
  image.save(&buffer, Format, 90);
  return std::string(bytes.constData(), size_t(bytes.size()));
}

std::string TPresetsExporterPBVFormat::PackageComment() {
  return std::string("Created with ") + ProgramDisplayName + " " + GetMajorMinorVersion() + "\r\n" +
         PackageMakerAddress;
}

std::string TPresetsExporterPBVFormat::Translate(const std::string& Text) const {
  return FLocalization ? FLocalization->TranslatePreset(Text) : Text;
}

bool TPresetsExporterPBVFormat::Export(const TGUID& Value, const std::string& FileName) {
  if (Value == TGUID{} || FileName.empty()) return false;
  std::shared_ptr<IBrushCategory> category = FBrushLibrary->GetCategory(Value);
  std::shared_ptr<IBrushVariant> variant;
  // Not a category, so the id must name a variant; a variant in no category leaves category null.
  if (!category) {
    variant = FBrushLibrary->GetVariant(Value);
    if (!variant) return false;
    for (const auto& candidate : FBrushLibrary->Categories())
      if (candidate->GetVariant(Value)) {
        category = candidate;
        break;
      }
  }
  FPBVFile.OpenForWriting(FileName);
  struct TCloser {
    TPBVFile& File;
    ~TCloser() { File.Discard(); }
  } closer{FPBVFile};
  // A missing category, or one that does not expose a folder name, gives an empty name; an empty
  // translated name closes the package and returns false.
  auto* access = category ? dynamic_cast<IBrushCategoryAccess*>(category.get()) : nullptr;
  const std::string folderName = access ? access->GetFolderName() : std::string();
  const std::string packageFolder = Translate(folderName);
  if (packageFolder.empty()) {
    FPBVFile.Close();
    return false;
  }
  AddCategoryPicture(folderName, packageFolder);
  FPBVFile.SetComment(PackageComment());
  if (variant) {
    AddVariant(*variant, packageFolder);
  } else {
    for (const auto& each : category->Variants()) AddVariant(*each, packageFolder);
  }
  FPBVFile.Close();
  return true;
}

void TPresetsExporterPBVFormat::AddCategoryPicture(const std::string& FolderName, const std::string& PackageFolder) {
  std::string picture;
  // The user folder is read after the standard one, so its picture wins when both exist.
  for (const std::string& folder : {GetStandardBrushesFolder(), GetUserBrushesFolder()}) {
    const std::string file = PathCombine(folder, FolderName + ".jpg");
    if (!FResources->Exists(file)) continue;
    if (auto stream = FResources->Load(file)) {
      std::ostringstream bytes;
      bytes << stream->rdbuf();
      picture = bytes.str();
    }
  }
  // With no picture in either folder the package simply has none.
  if (!picture.empty()) FPBVFile.Add(PackageFolder + ".jpg", std::move(picture));
}

void TPresetsExporterPBVFormat::AddVariant(IBrushVariant& Variant, const std::string& PackageFolder) {
  const std::string name = Translate(Variant.GetName());
  // Inside the package a backslash separates the parts, so folder Pencils and variant Soft give
  // Pencils\Soft.
  const std::string entry = PackageFolder + "\\" + MakeValidFileName(name);
  FPBVFile.Add(entry + ".xml", DefinitionBytes(Variant, name));
  const TPaintCoreBrushSettings settings = Variant.GetSettings();
  // Only captured-type variants carry a tip image, and a missing or empty tip adds nothing beyond
  // the definition.
  if (settings.General_BrushType != PaintCoreTypeID::Captured) return;
  const auto item = FCapturedLibrary->GetItem(Variant.GetPresets().CapturedId);
  if (!item) return;
  const auto data = item->GetData();
  if (!data || IsPaintCoreBufferEmpty(*data)) return;
  FPBVFile.Add(entry + ".bmp", EncodeCapturedImage(*data, "BMP"));
  FPBVFile.Add(entry + ".jpg", EncodeCapturedImage(*data, "JPG"));
}

}  // namespace velvorin
