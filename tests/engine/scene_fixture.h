#pragma once
// A scene with no pictures, stepped by hand at 60 frames per second.
#include <memory>

#include "engine/scene.h"

namespace bv::test {

struct SceneFixture {
  engine::Log log;
  engine::Scene scene{log, [](std::string_view) { return engine::Texture{}; }};
  engine::Connections links;  // the test's handlers, ended with the fixture
  static constexpr double kStep = 1.0 / 60.0;

  std::shared_ptr<engine::Node> add(const std::string& name, engine::Node* parent = nullptr) {
    auto n = engine::Node::make(name);
    (parent ? *parent : scene.root()).add(n);
    return n;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame(kStep);
  }
};

}  // namespace bv::test
