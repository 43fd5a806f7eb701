/*
 * Enters four streamable classes in the list that StreamList() returns, each under a stream
 * identifier and its class name; the type, the identifier and the name on a line must belong
 * together.
 */
#include "document/document_classes.h"

#include "document/defaults.h"
#include "document/display_collection.h"
#include "document/doc_collection.h"
#include "document/pos_collection.h"
#include "persist/stream_ids.h"

namespace tavlin {

void RegisterDocumentClasses() {
  TStreamList& list = StreamList();
  list.Register<TPosCollection>(StreamID::PosCollection, "TPosCollection");
  list.Register<TDefaults>(StreamID::Defaults, "TDefaults");
  list.Register<TDisplayCollection>(StreamID::DisplayCollection, "TDisplayCollection");
  list.Register<TDocCollection>(StreamID::DocCollection, "TDocCollection");
}

}  // namespace tavlin
