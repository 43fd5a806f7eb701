// Registration of this layer's streamable classes with the class registry.
#pragma once

namespace tavlin {

void RegisterDocumentClasses();

}  // namespace tavlin
