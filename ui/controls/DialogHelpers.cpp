#include "ui/controls/DialogHelpers.h"

#include "platform/Format.h"
#include "platform/MsgDlg.h"
#include "services/interfaces/Dialogs.h"

namespace velvorin {

namespace {
std::string Ask(const TQuestionTranslator& Translate, const char* Source, const std::string& Name) {
  return FormatTranslated(Translate ? Translate(Source) : std::string(Source), Source, Name);
}
}  // namespace

TLayersDialogHelper::TLayersDialogHelper(std::shared_ptr<IDialogs> Dialogs, TQuestionTranslator Translate)
    : FDialogs(std::move(Dialogs)), FTranslate(std::move(Translate)) {}

bool TLayersDialogHelper::DeleteLayer(const std::string& Name, bool IsGroup, bool& DeleteGrouped) const {
  DeleteGrouped = false;
  if (!FDialogs) return false;
  if (IsGroup) {
    const TModalResult answer =
        FDialogs->MessageBox(Ask(FTranslate, "Delete the layer group \"%s\" and its contents or delete only the group?", Name),
                             TQDLMsgDlgType::Confirmation, {TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No, TQDLMsgDlgBtn::Cancel});
    if (answer != mrYes && answer != mrNo) return false;
    DeleteGrouped = answer == mrYes;
    return true;
  }
  // A box closed without an answer deletes nothing, as a group's Cancel does.
  return FDialogs->MessageBox(Ask(FTranslate, "Delete the layer \"%s\" ?", Name), TQDLMsgDlgType::Confirmation,
                              {TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}) == mrYes;
}

bool TLayersDialogHelper::ApplyImpasto() const {
  const std::string source = "Apply impasto effect before deleting it?";
  return FDialogs && FDialogs->MessageBox(FTranslate ? FTranslate(source) : source, TQDLMsgDlgType::Confirmation,
                                          {TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}) == mrYes;
}

TSelectionsDialogHelper::TSelectionsDialogHelper(std::shared_ptr<IDialogs> Dialogs, TQuestionTranslator Translate)
    : FDialogs(std::move(Dialogs)), FTranslate(std::move(Translate)) {}

bool TSelectionsDialogHelper::DeleteSelection(const std::string& Name) const {
  return FDialogs && FDialogs->MessageBox(Ask(FTranslate, "Delete the selection \"%s\"?", Name),
                                          TQDLMsgDlgType::Confirmation, {TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}) == mrYes;
}

}  // namespace velvorin
