// The clipboard's private "Tavlin data" block: what the program copies for
// itself, so that a paste in the program gives back exactly the objects,
// rules and styles that were copied.
//
// The block is one object-stream image: the version word (always
// CurrentFileVersion, whose record layouts the block uses), the signature
// (the files' identification string, as a zero-terminated string), the
// defaults of the copied collection, then the collection with all its
// objects.
//
// What holds: a block may come from any program, so reading it never
// trusts it. It is read through a memory stream bounded by the block's own
// bytes; a block with another version word or signature, cut short,
// damaged, or holding anything but defaults and a collection, reads as
// none. A failed read leaves the current style sheet as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tavlin {

class TDefaults;
class TDisplayCollection;

std::vector<uint8_t> WritePrivateBlock(const TDefaults& defaults, const TDisplayCollection& collection);

// The collection of the block, owning the defaults that came with it
// (OwnDefaults, which Defaults points at); none when the block is not a
// sound block of this version. The current style sheet is the same after
// the read as before.
std::unique_ptr<TDisplayCollection> ReadPrivateBlock(std::span<const uint8_t> block);

}  // namespace tavlin
