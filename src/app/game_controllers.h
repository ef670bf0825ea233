#pragma once
// The controller types the scene file may name.
#include "engine/scene_loader.h"

namespace bv::app {

engine::ControllerRegistry game_controllers();

}  // namespace bv::app
