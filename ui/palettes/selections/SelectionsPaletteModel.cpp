/*
 * Turns a document's saved selections into what the palette needs: the row list, the buttons that
 * apply, the command each button runs, and the session key for the thumbnail size. Each function
 * takes the document as a pointer that may be null. For null it answers with empty rows, no
 * buttons, false or an empty command, so the frame can call them without checking first. A command
 * carries the name the factory looks up and a parameter owned by the result.
 */
#include "ui/palettes/selections/SelectionsPaletteModel.h"

#include "commands/SelectionCommands.h"
#include "document/DocumentData.h"
#include "document/SelectionAccess.h"
#include "document/Selections.h"
#include "platform/Format.h"

namespace velvorin {

namespace {

TSelections* SavedSelections(const TDocumentData* Data) { return Data ? Data->Selections() : nullptr; }

// True only for a document whose list holds at least one entry.
bool AnySaved(const TDocumentData* Data) {
  const TSelections* selections = SavedSelections(Data);
  return selections && selections->Count() > 0;
}

}  // namespace

std::vector<TSelectionRow> ReadSelectionRows(const TDocumentData* Data) {
  std::vector<TSelectionRow> rows;
  const TSelections* selections = SavedSelections(Data);
  for (int32_t i = 0; selections && i < selections->Count(); ++i)
    if (const TSelectionItem* item = selections->Get(i)) rows.push_back({item->ID(), item->Name()});
  return rows;
}

// View and New need only a document. Load, Delete, Duplicate and Properties need at least one
// saved selection. Save needs a current selection that IsPresent.
TSelectionsButtons SelectionsButtonsFor(const TDocumentData* Data) {
  TSelectionsButtons b;
  const bool any = AnySaved(Data);
  b.View = b.New = Data != nullptr;
  b.Load = b.Delete = b.Duplicate = b.Properties = any;
  b.Save = Data && Data->Selection() && Data->Selection()->IsPresent();
  return b;
}

std::string NextSelectionName(const TDocumentData& Data, const std::string& NameFormat) {
  // The number is the document statistics' SelectionCount plus one, not the current number of
  // rows. With a count of 0 and "Sel %d" the result is "Sel 1".
  return Format(NameFormat.c_str(), Data.Statistics()->SelectionCount() + 1);
}

TSelectionsCommand NewSelectionCommand(const TDocumentData* Data, const std::string& NameFormat) {
  if (!Data) return {};
  return {"NewSelection", std::make_unique<TNewSelectionCommandParameter>(NextSelectionName(*Data, NameFormat))};
}

TSelectionsCommand SaveSelectionCommand(int32_t DocumentID, const TDocumentData* Data, const std::string& NameFormat) {
  if (!Data) return {};
  // DocumentID becomes the destination, the selections index is -1 and the add mode is Normal.
  return {"SaveSelection", std::make_unique<TSaveSelectionCommandParameter>(
                               DocumentID, -1, NextSelectionName(*Data, NameFormat), TTesselSelectionAddMode::Normal)};
}

TSelectionsCommand LoadSelectionCommand(int32_t DocumentID, const TDocumentData* Data) {
  if (!AnySaved(Data)) return {};
  // Loads the active saved selection, by its index, from DocumentID in Normal mode. The last
  // argument is false, which the tests read back as FInvert.
  return {"LoadSelection",
          std::make_unique<TLoadSelectionCommandParameter>(DocumentID, SavedSelections(Data)->ActiveIndex(),
                                                           TTesselSelectionAddMode::Normal, false)};
}

TSelectionsCommand DeleteSelectionCommand(const TDocumentData* Data) {
  const TSelections* selections = SavedSelections(Data);
  // If nothing is active, including when the list is empty, the command is empty.
  if (!selections || !selections->Active()) return {};
  return {"DeleteSelection", std::make_unique<TDeleteSelectionCommandParameter>(selections->ActiveIndex())};
}

bool ActivateSelectionRow(TDocumentData* Data, int Row) {
  TSelections* selections = SavedSelections(Data);
  // A row out of range leaves the active index unchanged.
  if (!selections || Row < 0 || Row >= selections->Count()) return false;
  selections->SetActiveIndex(Row);
  return true;
}

std::optional<TSelectionsThumbnailSize> LoadSelectionsThumbnailSize(const TSessionValues& Values) {
  const auto it = Values.find("Selections.ThumbnailSize");
  if (it == Values.end()) return std::nullopt;
  // A name EnumFromName does not know, such as "Huge", gives no value.
  return EnumFromName<TSelectionsThumbnailSize>(it->second);
}

void SaveSelectionsThumbnailSize(TSessionValues& Values, TSelectionsThumbnailSize Size) {
  Values["Selections.ThumbnailSize"] = EnumName(Size);
}

}  // namespace velvorin
