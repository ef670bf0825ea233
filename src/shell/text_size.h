#pragma once
// The player's text size: 100, 125 or 150 %. The settings pop-up's row shows it and a press
// takes the next (150 goes back to 100); the choice is kept in the preference store
// ("TextSize") and wins over the "text_size" setting. Labels are drawn larger at once and
// shrink to fit their rectangles (frontend/sdl/text_layout.h).
#include <array>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"

namespace bv {

inline constexpr std::array<int, 3> kTextSizes{100, 125, 150};

// The text size in per cent: the choice when it is one of kTextSizes, else the setting's, else 100.
[[nodiscard]] int pick_text_size(int chosen, int setting);

class TextSizeChoice : public engine::Controller {
 public:
  static constexpr const char* kChosenKey = "TextSize";

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_show() override;

  void Next();

 private:
  void show_size();

  engine::NodeRef button;
  engine::NodeRef label;
  engine::Connection click_;
};

}  // namespace bv
