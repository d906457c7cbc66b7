#pragma once
// What the Selections palette shows of a document's saved selections and what its
// buttons do: the rows (id and name, in order), which buttons apply, the document
// command each button runs with its parameter, and the thumbnail size kept in the
// session. No Qt here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/EnumNames.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {

class TCommandParameter;
class TDocumentData;

struct TSelectionRow {
  int32_t ID = -1;
  std::string Name;
};
// The saved selections of Data in order (none without a document).
std::vector<TSelectionRow> ReadSelectionRows(const TDocumentData* Data);

struct TSelectionsButtons {
  bool View = false, New = false, Load = false, Save = false, Delete = false, Duplicate = false, Properties = false;
};
// The buttons that apply to Data (null: no document).
TSelectionsButtons SelectionsButtonsFor(const TDocumentData* Data);

// A document command and its parameter; no name where the click does nothing.
struct TSelectionsCommand {
  std::string Name;
  std::unique_ptr<TCommandParameter> Parameter;
  explicit operator bool() const { return !Name.empty(); }
};
// The name a new saved selection gets: NameFormat (with one %d, translated) filled
// with the number after the document's count of saved selections so far.
std::string NextSelectionName(const TDocumentData& Data, const std::string& NameFormat);
TSelectionsCommand NewSelectionCommand(const TDocumentData* Data, const std::string& NameFormat);
// Stores the document's selection as a new saved selection of DocumentID.
TSelectionsCommand SaveSelectionCommand(int32_t DocumentID, const TDocumentData* Data, const std::string& NameFormat);
// Makes the active saved selection the document's selection.
TSelectionsCommand LoadSelectionCommand(int32_t DocumentID, const TDocumentData* Data);
// Deletes the active saved selection (the caller asks the user first).
TSelectionsCommand DeleteSelectionCommand(const TDocumentData* Data);
// A click on row Row makes that saved selection the active one; False for no row.
bool ActivateSelectionRow(TDocumentData* Data, int Row);

enum class TSelectionsThumbnailSize : uint8_t { Small, Default, Big };
VELVORIN_ENUM_NAMES(TSelectionsThumbnailSize, "Small", "Default", "Big");
// The thumbnail size the session values name, if they name one.
std::optional<TSelectionsThumbnailSize> LoadSelectionsThumbnailSize(const TSessionValues& Values);
void SaveSelectionsThumbnailSize(TSessionValues& Values, TSelectionsThumbnailSize Size);

}  // namespace velvorin
