#pragma once
// Starting particle bursts.
#include "engine/random.h"

namespace bv::engine {

class Node;

// Throws out a fresh burst from the pivot of `node` and of every descendant that carries one.
void play_bursts(Node& node, Random& random);

}  // namespace bv::engine
