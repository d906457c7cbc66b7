#pragma once
// Import of preset files picked or dropped by the user: one format object per kind of
// file, chosen by the file's extension, adds the file's presets to the user's
// libraries and reports what it added.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velvorin {

// One display line per imported preset, by kind; Refused holds one line per part of
// the file that was not imported and why (an unsafe package entry, a broken image).
struct TPresetsImporterResult {
  std::vector<std::string> Paper;
  std::vector<std::string> Imagestamp;
  std::vector<std::string> Gradient;
  std::vector<std::string> Brushes;
  std::vector<std::string> Captured;
  std::vector<std::string> CustomShape;
  std::vector<std::string> ColorSet;
  std::vector<std::string> Refused;

  static TPresetsImporterResult Empty() { return {}; }
  void Clear() { *this = {}; }
  void AddPaper(const std::string& Name) { Add(Paper, Name); }
  void AddImagestamp(const std::string& Name) { Add(Imagestamp, Name); }
  void AddGradient(const std::string& Name) { Add(Gradient, Name); }
  void AddBrush(const std::string& Name) { Add(Brushes, Name); }
  void AddCaptured(const std::string& Name) { Add(Captured, Name); }
  void AddCustomShape(const std::string& Name) { Add(CustomShape, Name); }
  void AddRefused(const std::string& Reason) { Add(Refused, Reason); }
  // Refusals are not imports: a result holding only them is empty.
  bool IsEmpty() const {
    return Paper.empty() && Imagestamp.empty() && Gradient.empty() && Brushes.empty() && Captured.empty() &&
           CustomShape.empty() && ColorSet.empty();
  }
  int32_t PaperCount() const { return int32_t(Paper.size()); }
  int32_t ImagestampCount() const { return int32_t(Imagestamp.size()); }
  int32_t GradientCount() const { return int32_t(Gradient.size()); }
  int32_t BrushesCount() const { return int32_t(Brushes.size()); }
  int32_t CapturedCount() const { return int32_t(Captured.size()); }
  int32_t CustomShapeCount() const { return int32_t(CustomShape.size()); }
  int32_t ColorSetCount() const { return int32_t(ColorSet.size()); }

 private:
  static void Add(std::vector<std::string>& List, const std::string& Name) {
    if (!Name.empty()) List.push_back(Name);
  }
};

// A whole file refused before anything of it was installed (a package over the
// limits, an archive that cannot be read); the message says why.
class EPresetsImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IPresetsImporterFormat {
 public:
  virtual ~IPresetsImporterFormat() = default;
  // FileExt with its dot; compared without regard to ASCII letter case.
  virtual bool CanImport(const std::string& FileExt) = 0;
  virtual TPresetsImporterResult Import(const std::string& FileName) = 0;
};

class IPresetsImporter {
 public:
  virtual ~IPresetsImporter() = default;
  // An empty result for a missing file or an extension no format takes.
  virtual TPresetsImporterResult Import(const std::string& FileName) = 0;
};

}  // namespace velvorin
