/*
 * Registers the move tool as a single shared ITool. Registers the three executors that replay
 * recorded layer, guide and selected-pixels moves. Binds each recorded-move item class to the
 * events-item type of its move-tool event ID, so each recorded kind of move maps to its own item
 * class.
 */
#include "tools/move/Registration.h"

#include "files/events/Factory.h"
#include "services/TypesRegistry.h"
#include "tools/EventsItem.h"
#include "tools/move/MoveTool.h"

namespace velvorin {

void RegisterMoveToolTypes() {
  TTypesRegistry::Add<ITool, TMoveTool>("TMoveTool").AsSingleton();
  TTypesRegistry::Add<IEventsExecutor, TMoveToolLayerEventsExecutor>("TMoveToolLayerEventsExecutor");
  TTypesRegistry::Add<IEventsExecutor, TMoveToolGuideEventsExecutor>("TMoveToolGuideEventsExecutor");
  TTypesRegistry::Add<IEventsExecutor, TMoveToolSelectionEventsExecutor>("TMoveToolSelectionEventsExecutor");
  RegisterEventsItem<TMoveToolLayerEventsItem>(GetToolEventsItemType(TToolEventsID::MoveLayer));
  RegisterEventsItem<TMoveToolGuideEventsItem>(GetToolEventsItemType(TToolEventsID::MoveGuide));
  RegisterEventsItem<TMoveToolSelectionEventsItem>(GetToolEventsItemType(TToolEventsID::MoveSelection));
}

}  // namespace velvorin
