/*
 * Builds a small scene by hand for tests of the shell's controllers, with no scene file to load.
 * The constructor registers audio and makes the placeholder nodes, then creates each controller,
 * fills its fields and hands it to the managers node, and only then adds the nodes to the scene
 * root. Tests reach the controllers through plain pointers and move time with frames or advance.
 */
#pragma once
// A scene with the director, the sound manager and the registry on a "Managers" node, three
// screens and a pop-up, sprites that exist for every path and audio that records each play. The
// registry's other screens and the director's game view are empty nodes of their own.
#include <memory>

#include "engine/node.h"
#include "engine/scene.h"
#include "frontend/headless/recording_audio.h"
#include "session/session.h"
#include "shell/director.h"
#include "shell/sound_manager.h"
#include "shell/ui_manager.h"

namespace bv::test {

struct ShellFixture {
  static constexpr double kStep = 1.0 / 60.0;
  engine::Log log;
  // Whatever the path, the loader gives a 1 by 1 picture: four bytes of 255, one opaque white RGBA
  // pixel.
  engine::Scene scene{log, [](std::string_view) {
                        auto b = std::make_shared<engine::Bitmap>();
                        b->width = b->height = 1;
                        b->rgba.assign(4, 255);
                        return engine::Texture(b);
                      }};
  std::shared_ptr<frontend::headless::RecordingAudio> audio = std::make_shared<frontend::headless::RecordingAudio>();
  std::shared_ptr<engine::Node> managers = engine::Node::make("Managers");
  std::shared_ptr<engine::Node> title = screen("title", true);
  std::shared_ptr<engine::Node> mainLevel = screen("mainLevel", false);
  std::shared_ptr<engine::Node> subLevel = screen("subLevel", false);
  std::shared_ptr<engine::Node> playArea = screen("playArea", false);
  std::shared_ptr<engine::Node> popup = screen("popup", false);
  std::shared_ptr<engine::Node> others = screen("others", true);
  // Non-owning: the managers node takes the controllers over, so each pointer is read from its
  // unique_ptr before the move leaves that empty.
  Director* director = nullptr;
  SoundManager* sound = nullptr;
  UIManager* ui = nullptr;

  ShellFixture() {
    scene.services().put<engine::Audio>(audio);
    // Must run before the find and part calls below, which look these names up under others.
    for (const char* name : {"view", "loading", "daily", "vip", "collect", "purchase", "setting", "share", "particle"})
      others->add(screen(name, false));
    auto d = std::make_unique<Director>();
    d->gameView = others->find("view")->shared_from_this();
    director = d.get();
    managers->add_controller(std::move(d));
    auto s = std::make_unique<SoundManager>();
    s->buttonClick = audio->load("button_click");
    s->correctAnswer = audio->load("correct_answer");
    sound = s.get();
    managers->add_controller(std::move(s));
    auto u = std::make_unique<UIManager>();
    u->loadingScreen = part("loading");
    u->mainScreen = title;
    u->mainLevel = mainLevel;
    u->subLevel = subLevel;
    u->playArea = playArea;
    u->DailySpin = part("daily");
    u->VipSpin = part("vip");
    u->CollectPopUP = part("collect");
    u->PurchasedPopUP = part("purchase");
    u->Setting = part("setting");
    u->shareScreen = part("share");
    u->clickParticle = part("particle");
    ui = u.get();
    managers->add_controller(std::move(u));
    scene.root().add(managers);
    for (const auto& n : {title, mainLevel, subLevel, playArea, popup, others}) scene.root().add(n);
  }


  // shared_from_this joins the ownership the node already has; a new shared_ptr made from the
  // plain pointer would delete the node a second time. The name must be one added under others.
  std::shared_ptr<engine::Node> part(const char* name) const { return others->find(name)->shared_from_this(); }
  static std::shared_ptr<engine::Node> screen(const std::string& name, bool shown) {
    auto n = engine::Node::make(name);
    n->set_active(shown);
    return n;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame(kStep);
  }
  // Adding 0.5 before the cast rounds to the nearest frame: 0.51 s is 30.6 frames, 31.1 after the
  // addition, so 31 run and not 30.
  void advance(double seconds) { frames(static_cast<int>(seconds / kStep + 0.5)); }
};

}  // namespace bv::test
