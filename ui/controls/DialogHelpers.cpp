/*
 * Asks the layer and selection deletion questions and the impasto question through an injected
 * dialog service, translating the wording through an optional localization service and putting in
 * the item's name. Each method returns false when no dialog service was given, so nothing is
 * deleted or applied.
 */
#include "ui/controls/DialogHelpers.h"

#include "platform/Format.h"
#include "platform/MsgDlg.h"

namespace velvorin {

namespace {
// The questions belong to no form: they are translated from the general table.
std::string Translated(const std::shared_ptr<ILocalization>& Localization, const char* Source) {
  // Without localization the English source wording is shown as it is.
  return Localization ? Localization->Translate(Source, TranslationSourceGeneral) : std::string(Source);
}
std::string Ask(const std::shared_ptr<ILocalization>& Localization, const char* Source, const std::string& Name) {
  // Hands FormatTranslated the translated question, its source wording and the name that fills its
  // %s.
  return FormatTranslated(Translated(Localization, Source), Source, Name);
}
}  // namespace

TLayersDialogHelper::TLayersDialogHelper(std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<ILocalization> Localization)
    : FDialogs(std::move(Dialogs)), FLocalization(std::move(Localization)) {}

bool TLayersDialogHelper::DeleteLayer(const std::string& Name, bool IsGroup, bool& DeleteGrouped) const {
  // Cleared first so every false return leaves it false.
  DeleteGrouped = false;
  if (!FDialogs) return false;
  if (IsGroup) {
    const TModalResult answer = FDialogs->MessageBox(
        Ask(FLocalization, "Delete the layer group \"%s\" and its contents or delete only the group?", Name),
        TQDLMsgDlgType::Confirmation, {TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No, TQDLMsgDlgBtn::Cancel});
    // Cancel, or the box closed with any other result, keeps the group and its members.
    if (answer != mrYes && answer != mrNo) return false;
    DeleteGrouped = answer == mrYes;
    return true;
  }
  // A box closed without an answer deletes nothing, as a group's Cancel does.
  return FDialogs->MessageBox(Ask(FLocalization, "Delete the layer \"%s\" ?", Name), TQDLMsgDlgType::Confirmation,
                              {TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}) == mrYes;
}

bool TLayersDialogHelper::ApplyImpasto() const {
  // There is no name to fill in, so the question is only translated.
  return FDialogs && FDialogs->MessageBox(Translated(FLocalization, "Apply impasto effect before deleting it?"),
                                          TQDLMsgDlgType::Confirmation,
                                          {TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}) == mrYes;
}

TSelectionsDialogHelper::TSelectionsDialogHelper(std::shared_ptr<IDialogs> Dialogs,
                                                 std::shared_ptr<ILocalization> Localization)
    : FDialogs(std::move(Dialogs)), FLocalization(std::move(Localization)) {}

bool TSelectionsDialogHelper::DeleteSelection(const std::string& Name) const {
  return FDialogs && FDialogs->MessageBox(Ask(FLocalization, "Delete the selection \"%s\"?", Name),
                                          TQDLMsgDlgType::Confirmation, {TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}) == mrYes;
}

}  // namespace velvorin
