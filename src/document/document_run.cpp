/*
 * Lower is built before the constructor body registers the document classes.
 */
#include "document/document_run.h"

#include "document/document_classes.h"

namespace tavlin {

TDocumentRun::TDocumentRun(TScreenCursor screen) : Lower(std::move(screen)) {
  RegisterDocumentClasses();
}

}  // namespace tavlin
