// The page preview of a document: its pages in order, one below the other
// with a gap between them, each holding the document's objects that stand
// on it.
//
// The pages only refer to the document's objects and breaks, so the
// preview must be made again after any change of the document (the
// document keeps it only while it shows it). A paragraph that straddles two
// pages is on both.
#pragma once

#include "document/page_collection.h"
#include "persist/collection.h"

namespace tavlin {

class TDisplayCollection;

class TPgPreviewCollection : public TCollection {
public:
  // Divides doc, paginated down to its bottom, into pages: one more than
  // its page-ending breaks, or as many as the preview can hold, the last
  // reaching to the document's end.
  explicit TPgPreviewCollection(TDisplayCollection& doc);

  TPageCollection* Page(int index) const { return At<TPageCollection>(index); }
};

}  // namespace tavlin
