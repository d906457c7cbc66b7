#pragma once
// A look at a module file before the system loader maps it. The loader trusts the
// file: a module cut short maps pages past its end and the process dies of a bus
// error on first touch. Only files whose loadable parts lie inside them are loaded.
#include <string>

namespace velvorin {

// Empty when the file is a 64-bit x86-64 ELF shared object whose headers and loadable
// segments lie within the file; otherwise the reason it is refused.
std::string CheckModuleFile(const std::string& FileName);

}  // namespace velvorin
