#include "../document/page_collection.h"
