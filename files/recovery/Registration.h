#pragma once
// The recovery copies' container registration.
namespace velvorin {

void RegisterFilesRecoveryTypes();

}  // namespace velvorin
