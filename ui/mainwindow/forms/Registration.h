#pragma once
// The container registrations of the main window's forms.
namespace velvorin {

void RegisterMainWindowFormsTypes();

}  // namespace velvorin
