// A display header that reaches up into the document layer.
#pragma once
#include "display/display_obj.h"
#include "document/doc_collection.h"
