#pragma once
// The feedback every screen shares: the squash of a pressed button (after its click sound) and
// the entry and exit of a pop-up. Each is one scale sequence on `t`, eased out quadratically,
// that calls `done` once when it ends; most buttons act in `done`, 0.25 s after the press.
#include <functional>
#include <memory>

namespace bv::engine {
class Node;
}

namespace bv::shell {

// (0.8, 1.2) in 0.1 s, (1.2, 0.8) in 0.1 s, (1, 1) in 0.05 s; plays the click first.
void ButtonAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done = {});
// From zero size: 1.2 in 0.2 s, 0.9 in 0.2 s, 1 in 0.1 s.
void OpenPopUpAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done = {});
// From full size: 1.2 in 0.1 s, back to 1 in 0.2 s; the caller hides the pop-up in `done`.
void ClosePopUpAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done = {});

}  // namespace bv::shell
