/*
 * Registers the error report document under its interface in the types registry.
 */
#include "document/Registration.h"

#include "document/ErrorReportDocument.h"
#include "services/TypesRegistry.h"

namespace velvorin {

void RegisterDocumentTypes() { TTypesRegistry::Add<IErrorReportDocument, TErrorReportDocument>(); }

}  // namespace velvorin
