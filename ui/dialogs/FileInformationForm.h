#pragma once
// The "File Information" dialog: the Exif metadata of the active document, read only,
// in up to three sections (main directory, Exif sub-directory, GPS sub-directory),
// one row for each value that is present and valid.
#include <memory>
#include <string>
#include <vector>

#include <exiv2/exif.hpp>

#include "platform/Container.h"
#include "services/Log.h"
#include "services/interfaces/Localization.h"
#include "ui/dialogs/DialogForm.h"
#include "ui/dialogs/interfaces/Forms.h"
#include "workspace/interfaces/Documents.h"

class QVBoxLayout;

namespace velvorin {

struct TFileInformationRow {
  std::string Caption;  // English; the form translates it
  std::string Value;
};

struct TFileInformationSection {
  std::string Header;
  std::vector<TFileInformationRow> Rows;
};

// The sections that hold at least one tag, in order, with their rows' texts. Numbers
// are written in the C locale with four significant digits; dates in the user's
// short date and time format.
std::vector<TFileInformationSection> FileInformationSections(const Exiv2::ExifData& Data);

class TFileInformationForm : public TDialogForm {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 612, ClientHeight = 520;
  static constexpr int RowHeight = 22, CaptionWidth = 200;

  TFileInformationForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                       QWidget* Parent = nullptr);

  // The rows shown: section headers and "caption: value" texts, top to bottom.
  std::vector<std::string> ShownRows() const;
  QWidget* Rows() const { return FRows; }

 private:
  void AddHeader(const std::string& Text);
  void AddRow(const std::string& Caption, const std::string& Value);

  QWidget* FRows;
  QVBoxLayout* FLayout;
  int FHeaderCount = 0;
};

class TFileInformationFormAccess : public IFileInformationForm {
 public:
  using TInject = velvorin::TInject<ILocalization, IDocuments>;
  TFileInformationFormAccess(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents)
      : FLocalization(std::move(Localization)), FDocuments(std::move(Documents)) {}
  void Show() override;

 private:
  using Log = TLog<TFileInformationFormAccess>;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IDocuments> FDocuments;
};

}  // namespace velvorin
