#pragma once
// Menu commands as rows of a table: the class name they are registered and bound
// under, when they are visible, when enabled and what they do. The services and
// dialogs a row uses are resolved plainly: one the program lacks is an error naming
// it, never a hidden item.
#include <memory>
#include <span>
#include <string>

#include "commands/interfaces/Command.h"
#include "platform/Container.h"
#include "workspace/interfaces/Documents.h"
#include "ui/mainwindow/menus/MenuCommand.h"

namespace velvorin {

// What a row's rules and actions work with.
class TMenuCommandContext {
 public:
  TMenuCommandContext(std::shared_ptr<IMenuCommandStatus> Status, std::shared_ptr<ICommandFactory> Factory,
                      std::weak_ptr<TContainer> Container)
      : FStatus(std::move(Status)), FFactory(std::move(Factory)), FContainer(std::move(Container)) {}

  IMenuCommandStatus& Status() const { return *FStatus; }
  ICommandFactory& Factory() const { return *FFactory; }

  // The registered service; raises EContainerError naming it when there is none.
  template <class T>
  std::shared_ptr<T> Service() const {
    return Container().Resolve<T>();
  }

  // The parameter form: the named document command with a parameter.
  void Run(TCommandName Name, std::unique_ptr<TCommandParameter> Parameter, TCommandOptions Options = {}) const;
  // The dialog form: the command with the parameter its dialog gives after OK. The
  // form is registered under ICommandDialog and its class name ("TFillLayerForm").
  void RunDialog(TCommandName Name, const char* DialogClass) const;
  // The action form: at once on this thread, under the factory's gate.
  void RunAction(TCommandAction Action) const;

  std::shared_ptr<IDocument> ActiveDocument() const { return FStatus->Documents()->GetActive(); }
  // The active layer's stack index in the active document; -1 without one.
  int32_t ActiveLayerIndex() const;
  std::string TranslateText(const std::string& Text) const;
  // In the main window's translation context.
  std::string Translate(const std::string& Text) const;

 private:
  TContainer& Container() const;

  std::shared_ptr<IMenuCommandStatus> FStatus;
  std::shared_ptr<ICommandFactory> FFactory;
  std::weak_ptr<TContainer> FContainer;
};

using TMenuCommandRule = bool (*)(const TMenuCommandContext& Context);
using TMenuCommandAction = void (*)(const TMenuCommandContext& Context);

struct TMenuCommandRow {
  const char* ClassName;
  TMenuCommandRule Visible;  // null: always
  TMenuCommandRule Enabled;
  TMenuCommandAction Execute;
};

class TTableMenuCommand : public TMenuCommand {
 public:
  TTableMenuCommand(const TMenuCommandRow& Row, std::shared_ptr<IMenuCommandStatus> MenuStatus,
                    std::shared_ptr<ICommandFactory> CommandFactory, std::weak_ptr<TContainer> Container);
  const TMenuCommandRow& Row() const { return FRow; }

 protected:
  bool IsVisible() override { return !FRow.Visible || FRow.Visible(FContext); }
  // A row's rule may use the services its visibility asks for: never without them.
  bool IsEnabled() override { return IsVisible() && FRow.Enabled(FContext); }
  void DoExecute() override { FRow.Execute(FContext); }

 private:
  const TMenuCommandRow& FRow;
  TMenuCommandContext FContext;
};

// The catalogue: every menu command of the program's own tables.
std::span<const TMenuCommandRow> CatalogueMenuCommands();  // Edit, Document, Select, Window, Help; Exit, Clear Recent
std::span<const TMenuCommandRow> LayerMenuCommands();
std::span<const TMenuCommandRow> ViewMenuCommands();
std::span<const TMenuCommandRow> FileMenuCommands();

// Registers every row under IMenuCommand and its class name, as a singleton.
void RegisterMenuCommandRows(std::span<const TMenuCommandRow> Rows);

}  // namespace velvorin
