/*
 * Builds the filter host's preferences page from dialog-manager controls, keeps their handles, and
 * carries the user's choices back into the host. CreatePreferencesPage, FreePreferencesPage and
 * ApplyPreferencesPage act only for the page named MosfilPreferencesName and keep the one live
 * page in a module-wide pointer. Control handlers take no arguments, so each reaches that page
 * through Current(); with no page they do nothing. The check box enables or disables the four
 * folder rows, each browse button fills its row's edit, and Apply reads both back into the host
 * and saves its settings.
 */
#include "filter/MosfilPreferencesPage.h"

#include "filter/MosfilHost.h"
#include "platform/TextEncoding.h"
#include "pluginhost/core/PluginText.h"

namespace velvorin::filter {

namespace {

// Module-wide: the program keeps this library loaded and shows one page at a time.
std::unique_ptr<TMosfilPreferencesPage> Page;

// Page control kinds of the page block.
constexpr int32_t KindLabel = 0, KindCheckBox = 1, KindEdit = 3, KindBevel = 4, KindButton = 5;
// The rows' tops: label, then edit and button three pixels higher.
constexpr int32_t RowTops[4] = {44, 73, 102, 131};

void SwitchHandler() {
  if (TMosfilPreferencesPage* page = TMosfilPreferencesPage::Current()) page->SwitchChanged();
}
// One instantiation per row, so each button's handler passes its own row; the constructor picks it
// from BrowseHandlers by row.
template <size_t Row>
void BrowseHandler() {
  if (TMosfilPreferencesPage* page = TMosfilPreferencesPage::Current()) page->Browse(Row);
}
constexpr TDlgMgrEventProc BrowseHandlers[4] = {BrowseHandler<0>, BrowseHandler<1>, BrowseHandler<2>,
                                                BrowseHandler<3>};

// A null pointer becomes an empty string.
std::u16string Text(const char16_t* Value) { return Value ? std::u16string(Value) : std::u16string(); }
// Falls back to the untranslated text, converted from UTF-8, when the helper has none. The result
// points into Keep, so it is valid only until Keep is next assigned; each caller uses it at once.
const char16_t* Translated(TPluginFilterHelper& Helper, const char* Value, std::u16string& Keep) {
  const char16_t* text = Helper._(Value);
  Keep = text ? std::u16string(text) : Utf8ToUtf16(Value);
  return Keep.c_str();
}

}  // namespace

TMosfilPreferencesPage* TMosfilPreferencesPage::Current() { return Page.get(); }

TMosfilPreferencesPage::TMosfilPreferencesPage(TMosfilHost& Host, TPluginFilterBlocks& Blocks) : FHost(Host) {
  FDialogs = static_cast<const TDMMainBlock*>(Blocks.GetBlock(PLG_BLOCK_DIALOG_MANAGER));
  FPageBlock = static_cast<TPluginPreferencesPageBlock*>(Blocks.GetBlock(PLG_BLOCK_PREFERENCES_PAGE));
  FDialogsBlock = Blocks.FDialogsBlock;
  // Without both blocks every handle stays null, so the handlers and Apply touch no control.
  if (FDialogs == nullptr || FPageBlock == nullptr) return;
  TPluginFilterHelper helper(Blocks);
  const bool enabled = Host.Enabled;
  std::u16string keep;

  FCheckBox1 = NewControl(KindCheckBox);
  if (FCheckBox1) {
    const TDMCheckBoxBlock* c = FDialogs->CheckBoxBlock;
    c->SetLeft(FCheckBox1, 0);
    c->SetTop(FCheckBox1, 5);
    c->SetWidth(FCheckBox1, 300);
    c->SetCaption(FCheckBox1, Translated(helper, "Load 8BF filter plug-ins", keep));
    c->SetChecked(FCheckBox1, enabled ? PLG_TRUE : PLG_FALSE);
    c->SetClickHandler(FCheckBox1, SwitchHandler);
  }
  FBevel1 = NewControl(KindBevel);
  if (FBevel1) {
    const TDMBevelBlock* b = FDialogs->BevelBlock;
    b->SetLeft(FBevel1, 0);
    b->SetTop(FBevel1, 32);
    b->SetWidth(FBevel1, 482);
    b->SetHeight(FBevel1, 10);
    b->SetStyle(FBevel1, 2);
  }
  // Fetched once for all rows; a missing or empty translation falls back to the untranslated
  // format.
  const std::u16string folderFormat = Text(helper._("Folder %d:"));
  for (size_t row = 0; row < 4; ++row) {
    std::u16string caption = folderFormat.empty() ? u"Folder %d:" : folderFormat;
    // Only the first %d is replaced: row index 2 gives "Folder 3:".
    if (const size_t at = caption.find(u"%d"); at != std::u16string::npos)
      caption.replace(at, 2, Utf8ToUtf16(std::to_string(row + 1)));
    FLabels[row] = NewControl(KindLabel);
    if (FLabels[row]) {
      const TDMLabelBlock* l = FDialogs->LabelBlock;
      l->SetLeft(FLabels[row], 0);
      l->SetTop(FLabels[row], RowTops[row]);
      l->SetCaption(FLabels[row], caption.c_str());
      l->SetEnabled(FLabels[row], enabled ? PLG_TRUE : PLG_FALSE);
    }
    FEdits[row] = NewControl(KindEdit);
    if (FEdits[row]) {
      const TDMEditBlock* e = FDialogs->EditBlock;
      e->SetLeft(FEdits[row], 106);
      e->SetTop(FEdits[row], RowTops[row] - 3);
      e->SetWidth(FEdits[row], 348);
      e->SetEnabled(FEdits[row], enabled ? PLG_TRUE : PLG_FALSE);
      // Folders are held as UTF-8 and shown as UTF-16.
      e->SetCaption(FEdits[row], Utf8ToUtf16(Host.PluginFolders[row]).c_str());
    }
    FButtons[row] = NewControl(KindButton);
    if (FButtons[row]) {
      const TDMButtonBlock* b = FDialogs->ButtonBlock;
      b->SetLeft(FButtons[row], 458);
      b->SetTop(FButtons[row], RowTops[row] - 3);
      b->SetWidth(FButtons[row], 24);
      b->SetCaption(FButtons[row], u"...");
      b->SetEnabled(FButtons[row], enabled ? PLG_TRUE : PLG_FALSE);
      b->SetClickHandler(FButtons[row], BrowseHandlers[row]);
    }
  }
}

TMosfilPreferencesPage::~TMosfilPreferencesPage() {
  // The page owns the controls and lets them go when the dialog closes; here only the
  // handles are forgotten.
}

// Null when the page refuses the control, so each setup block in the constructor is skipped for
// it.
void* TMosfilPreferencesPage::NewControl(int32_t Kind) {
  void* control = nullptr;
  if (FPageBlock->NewPageControl(MosfilPreferencesName, &control, Kind) != PLG_TRUE) return nullptr;
  return control;
}

void TMosfilPreferencesPage::RestartHint() {
  // SetRestartHint is an optional entry of the page block, checked before the call.
  if (FPageBlock && FPageBlock->SetRestartHint) FPageBlock->SetRestartHint(MosfilPreferencesName);
}

// Follows the check box: every folder row's label, edit and button is enabled or disabled to
// match, then the restart hint is shown.
void TMosfilPreferencesPage::SwitchChanged() {
  if (FDialogs == nullptr || FCheckBox1 == nullptr) return;
  const TPLGBool checked = FDialogs->CheckBoxBlock->GetChecked(FCheckBox1) ? PLG_TRUE : PLG_FALSE;
  for (size_t row = 0; row < 4; ++row) {
    if (FLabels[row]) FDialogs->LabelBlock->SetEnabled(FLabels[row], checked);
    if (FEdits[row]) FDialogs->EditBlock->SetEnabled(FEdits[row], checked);
    if (FButtons[row]) FDialogs->ButtonBlock->SetEnabled(FButtons[row], checked);
  }
  RestartHint();
}

void TMosfilPreferencesPage::Browse(size_t Row) {
  if (FDialogs == nullptr || FEdits[Row] == nullptr || FDialogsBlock == nullptr ||
      FDialogsBlock->SelectFolderDialog == nullptr)
    return;
  // The browse starts from whatever the edit currently holds, even text typed but not yet applied.
  const std::u16string start = Text(FDialogs->EditBlock->GetCaption(FEdits[Row]));
  const char16_t* chosen = FDialogsBlock->SelectFolderDialog(start.c_str());
  // A cancelled choice keeps the folder and asks for no restart.
  if (chosen == nullptr) return;
  const std::u16string folder(chosen);
  FDialogs->EditBlock->SetCaption(FEdits[Row], folder.c_str());
  RestartHint();
}

void TMosfilPreferencesPage::Apply(TPluginFilterBlocks& Blocks) {
  if (FDialogs == nullptr) return;
  // Any nonzero checked state counts as enabled.
  if (FCheckBox1) FHost.Enabled = FDialogs->CheckBoxBlock->GetChecked(FCheckBox1) != 0;
  for (size_t row = 0; row < 4; ++row)
    if (FEdits[row]) FHost.PluginFolders[row] = PluginText(FDialogs->EditBlock->GetCaption(FEdits[row]));
  FHost.SaveSettings(Blocks);
}

int32_t CreatePreferencesPage(const std::string& Name, TMosfilHost* Host, TPluginFilterBlocks& Blocks) {
  // A second create for the same name keeps the existing page, and a null host creates none; the
  // answer is OK either way.
  if (Name == MosfilPreferencesName && !Page && Host) Page = std::make_unique<TMosfilPreferencesPage>(*Host, Blocks);
  return PLG_RESULT_OK;
}

int32_t FreePreferencesPage(const std::string& Name) {
  // Destroying the page makes Current() null, so handler calls arriving later fall through.
  if (Name == MosfilPreferencesName) Page.reset();
  return PLG_RESULT_OK;
}

int32_t ApplyPreferencesPage(const std::string& Name, TPluginFilterBlocks& Blocks) {
  if (Name == MosfilPreferencesName && Page) Page->Apply(Blocks);
  return PLG_RESULT_OK;
}

}  // namespace velvorin::filter
