/*
 * Builds the program-wide objects from the bottom up and frees them in exact reverse; the class
 * registrations are left in place, so a later run registers the same classes again.
 */
#include "persist/persist_run.h"

#include "persist/key_list.h"
#include "persist/memory_cache.h"
#include "persist/stream_list.h"

namespace tavlin {

TPersistRun::TPersistRun(TScreenCursor screen) {
  RegisterPersistClasses();
  MemoryCache.Create();
  CursorList.Create(std::move(screen));
  BuildShortCutKeys(ShortCutKeys.Create());
  BuildTypingKeys(TypingKeys.Create());
}

TPersistRun::~TPersistRun() {
  TypingKeys.Free();
  ShortCutKeys.Free();
  CursorList.Free();
  MemoryCache.Free();
}

}  // namespace tavlin
