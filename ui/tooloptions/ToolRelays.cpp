/*
 * Connects the move, selection and crop tool panels to their tools' messages and context menus.
 * Warning builds a message action that shows a translated text in an OK box when a message of the
 * given class arrives, and the Add functions push such actions onto a TOptionRows. The move tool
 * also gets an action that passes a start-transform message to StartLayerTransform, and an OnPopup
 * that lists the layers. SelectionMenuRows builds action rows that look up the active document
 * both on each click and whenever they are asked if they are enabled, so no row keeps a document.
 */
#include "ui/tooloptions/ToolRelays.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <atomic>
#include <optional>

#include "commands/LayerPropertyCommands.h"
#include "commands/SelectionCommands.h"
#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "document/SelectionAccess.h"
#include "files/events/Interfaces.h"
#include "services/Log.h"
#include "services/interfaces/Dialogs.h"
#include "tools/interfaces/CropTool.h"
#include "tools/interfaces/LayerTransformTool.h"
#include "tools/interfaces/MoveTool.h"
#include "tools/interfaces/SelectionValidator.h"
#include "ui/base/Common.h"
#include "workspace/interfaces/Documents.h"
#include "ui/tooloptions/ToolOptionTables.h"

namespace velvorin {

namespace {

using Log = TLog<TToolOptionServices>;

// A tool's warning as a box with OK; with Preference the user can switch it off there.
// Nothing while Quiet answers true.
template <class TMsg>
TOptionRows::TMessageAction Warning(std::shared_ptr<IDialogs> Dialogs, std::string Text, TQDLMsgDlgType Type,
                                    std::optional<TPreferencesEntry> Preference,
                                    std::function<bool()> Quiet = nullptr) {
  // The lambda holds Dialogs, Text, Type, Preference and Quiet by value, so the action stays valid
  // after the arguments are gone. The message is only matched by its class; its contents are never
  // read.
  return {MessageClassOf<TMsg>(), [Dialogs, Text, Type, Preference, Quiet](const TMessage&) {
            // Quiet is asked at every message, not once at creation, so it can follow a state that
            // changes later, such as the playback flag below.
            if (!Dialogs || (Quiet && Quiet())) return;
            const TQDLMsgDlgButtons ok{TQDLMsgDlgBtn::OK};
            // With a preferences entry the box is given that entry; without one, as for the crop
            // warning, the box cannot be switched off from here.
            if (Preference)
              Dialogs->MessageBox(TranslateText(Text), Type, ok, *Preference);
            else
              Dialogs->MessageBox(TranslateText(Text), Type, ok);
          }};
}

// Either step may give null (no documents service, or no active document), so every caller checks
// the result.
TDocumentData* ActiveData(const std::shared_ptr<IDocuments>& Documents) {
  const std::shared_ptr<IDocument> document = Documents ? Documents->GetActive() : nullptr;
  return document ? document->Data() : nullptr;
}

// The layers of the active document, the top one first and the active one checked;
// choosing one makes it the active layer. Nothing without a document.
void ShowLayersMenu(const std::shared_ptr<IDocuments>& Documents, const std::shared_ptr<ICommandFactory>& Factory) {
  TDocumentData* data = ActiveData(Documents);
  // With no active document, or one without layers, no menu is made, so an empty menu never pops
  // up.
  if (!data || data->Layer()->Count() == 0) return;
  auto* menu = new QMenu();
  menu->setObjectName(QStringLiteral("ToolPopupMenu"));
  // The menu has no parent; WA_DeleteOnClose makes Qt delete it when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const int32_t active = data->Layer()->ActiveIndex();
  // Walking from Count()-1 down to 0 lists the top layer first: with three layers the items are
  // for indices 2, 1, 0, named LayerMenuItem2, LayerMenuItem1, LayerMenuItem0.
  for (int32_t i = data->Layer()->Count() - 1; i >= 0; --i) {
    const TPixelLayer* layer = data->Layer()->GetLayer(i);
    // A null layer still gets an item, with an empty caption, so each index has exactly one item.
    QAction* item = menu->addAction(QString::fromStdString(layer ? layer->Name() : std::string()));
    item->setObjectName(QStringLiteral("LayerMenuItem%1").arg(i));
    item->setCheckable(true);
    item->setChecked(i == active);
    // The slot keeps only the index and the factory, not the layer or the document; a click runs
    // SetActiveLayer with that index.
    QObject::connect(item, &QAction::triggered, [Factory, i] {
      GuardFramework("TMoveToolOptionsFrame", [&] {
        if (Factory)
          Factory->Execute(EnumName(TCommandName::SetActiveLayer), std::make_unique<TSetActiveLayerCommandParameter>(i));
      });
    });
  }
  // popup does not block: the function returns at once and the menu deletes itself when closed.
  menu->popup(QCursor::pos());
}

// One selection command of the tools' context menu.
template <class TParameter>
TOptionRow SelectionCommandRow(std::string Name, std::string Caption, TCommandName Command,
                               const TToolOptionServices& Services, std::function<bool(TDocumentData&)> Offered,
                               std::function<std::unique_ptr<TParameter>(TDocumentData&)> Make) {
  // The two pointers are copied out of Services, which arrives by reference, so the lambdas below
  // hold them by value.
  const std::shared_ptr<IDocuments> documents = Services.Documents;
  const std::shared_ptr<ICommandFactory> factory = Services.CommandFactory;
  // The document is looked up at click time. Without an active document or a factory the click
  // does nothing; otherwise Make builds the command's parameter from that document.
  TOptionRow row = ActionRow(std::move(Name), std::move(Caption), [documents, factory, Command, Make] {
    TDocumentData* data = ActiveData(documents);
    if (data && factory) factory->Execute(EnumName(Command), Make(*data));
  });
  // The factory runs the command itself (and refuses it while the interface is
  // blocked): the row must not wrap it in another run.
  row.As<TOptionAction>().ThroughFactory = false;
  row.As<TOptionAction>().MenuOnly = true;
  // Enabled is evaluated against the current active document each time it is asked, so the item is
  // disabled when there is no document or when Offered refuses.
  row.Enabled = [documents, Offered] {
    TDocumentData* data = ActiveData(documents);
    return data && Offered(*data);
  };
  return row;
}

}  // namespace

// Both interfaces of the layer transform tool are needed; if either is missing, an error is logged
// and the press is left unhandled.
void StartLayerTransform(TToolsHelper& Tools, int32_t DocumentID, const TToolMouseEventData& Data) {
  const auto transform = Tools.GetTool<ILayerTransformTool>();
  const auto mouse = Tools.GetToolAs<IToolMouseEvents>(TToolName::LayerTransform);
  if (!transform || !mouse) {
    Log::Error("No layer transform tool to take over the press");
    return;
  }
  // The tool starts in free mode before any event reaches it. A move and a cursor query then come
  // before the press, so the tool has the pointer's position when the press arrives. The cursor
  // the query returns is not used.
  transform->Start(TLayerTransformToolMode::Free);
  mouse->MouseMove(DocumentID, Data);
  TCustomCursor cursor = TCustomCursor::No;
  mouse->MouseCursor(DocumentID, Data, cursor);
  mouse->MouseDown(DocumentID, Data);
}

void AddMoveToolRelays(TOptionRows& Rows, const std::shared_ptr<TToolsHelper>& Tools,
                       const TToolOptionServices& Services) {
  // These two warnings can be switched off through their preferences, but unlike the selection
  // ones they are not silenced during playback.
  Rows.MessageActions.push_back(Warning<TMoveToolLayerLockedMessage>(
      Services.Dialogs, "Could not complete your request because the layer is locked.", TQDLMsgDlgType::Error,
      TPreferencesEntry::WarningLayerLocked));
  Rows.MessageActions.push_back(Warning<TMoveToolLayerEmptyMessage>(
      Services.Dialogs, "Could not complete your request because the selected area is empty.",
      TQDLMsgDlgType::Error, TPreferencesEntry::WarningEmptyContent));
  // A weak pointer keeps the relay from holding the helper alive; once the helper is gone the
  // message is ignored.
  std::weak_ptr<TToolsHelper> tools = Tools;
  Rows.MessageActions.push_back({MessageClassOf<TMoveToolStartLayerTransformMessage>(), [tools](const TMessage& M) {
                                   // ValueA is passed as the document ID and ValueB as the mouse
                                   // data; a message that fails the cast is ignored.
                                   const auto* start = dynamic_cast<const TMoveToolStartLayerTransformMessage*>(&M);
                                   if (const auto helper = tools.lock(); helper && start)
                                     StartLayerTransform(*helper, start->ValueA(), start->ValueB());
                                 }});
  // Each popup builds a new menu from the current document.
  Rows.OnPopup = [documents = Services.Documents, factory = Services.CommandFactory] {
    ShowLayersMenu(documents, factory);
  };
}

void AddSelectionToolWarnings(TOptionRows& Rows, const TToolOptionServices& Services) {
  // A recording that plays back selects as it was recorded: its warnings are not the
  // user's business.
  auto playing = std::make_shared<std::atomic<bool>>(false);
  // The flag is shared between this listener and every warning's Quiet. It starts false, so
  // warnings show until a status arrives, and any status other than Playing clears it again.
  Rows.MessageActions.push_back({MessageClassOf<TEventsPlayerStatusChangedMessage>(), [playing](const TMessage& M) {
                                   if (const auto* status = dynamic_cast<const TEventsPlayerStatusChangedMessage*>(&M))
                                     *playing = status->Value() == TEventsPlayerStatus::Playing;
                                 }});
  auto quiet = [playing] { return playing->load(); };
  Rows.MessageActions.push_back(Warning<TSelectionToolNoneSelectedMessage>(
      Services.Dialogs, "No pixels were selected.", TQDLMsgDlgType::Warning, TPreferencesEntry::WarningNoneSelected,
      quiet));
  Rows.MessageActions.push_back(Warning<TSelectionToolInvisibleMessage>(
      Services.Dialogs, "No pixels are more than 50% selected. The selection edges will not be visible.",
      TQDLMsgDlgType::Warning, TPreferencesEntry::WarningHiddenSelected, quiet));
}

// No preference entry and no Quiet: the crop warning shows whenever its message arrives and
// Dialogs is set.
void AddCropToolWarning(TOptionRows& Rows, const TToolOptionServices& Services) {
  Rows.MessageActions.push_back(Warning<TCropToolOutsideMessage>(
      Services.Dialogs,
      "Could not complete your request because the affected area is empty or does not overlap the canvas.",
      TQDLMsgDlgType::Error, std::nullopt));
}

std::vector<TOptionRow> SelectionMenuRows(const TToolOptionServices& Services) {
  // Select all is offered only without a selection; Deselect and Inverse only with one.
  const auto present = [](TDocumentData& Data) { return Data.Selection()->IsPresent(); };
  return {
      SelectionCommandRow<TSelectAllCommandParameter>(
          "SelectAll", "Select all", TCommandName::SelectAll, Services,
          [present](TDocumentData& Data) { return !present(Data); },
          [](TDocumentData&) { return std::make_unique<TSelectAllCommandParameter>(); }),
      SelectionCommandRow<TSelectLayerContentCommandParameter>(
          "SelectContent", "Select layer content", TCommandName::SelectLayerContent, Services,
          [](TDocumentData& Data) {
            // Select layer content needs an active layer that is neither a group nor the
            // background. The parameter is built from the same active layer at click time.
            const TPixelLayer* layer = Data.Layer()->Active();
            return layer && layer->Style() != TLayerStyle::Group && !layer->IsBackground();
          },
          [](TDocumentData& Data) { return std::make_unique<TSelectLayerContentCommandParameter>(Data.Layer()->Active()); }),
      SelectionCommandRow<TDeselectCommandParameter>(
          "Deselect", "Deselect", TCommandName::Deselect, Services, present,
          [](TDocumentData&) { return std::make_unique<TDeselectCommandParameter>(); }),
      SelectionCommandRow<TSelectInverseCommandParameter>(
          "Inverse", "Inverse", TCommandName::SelectInverse, Services, present,
          [](TDocumentData&) { return std::make_unique<TSelectInverseCommandParameter>(); }),
  };
}

}  // namespace velvorin
