/*
 * Checks when, how often and on which thread sprites are decoded once a probe is set. The decoder
 * given to Sprites records its calls, get hands out a sprite without decoding, and bitmap()
 * decodes it on first use or waits for a decode under way. decode_ahead and decode_all_ahead start
 * that work on another thread, and the tests check that a sprite is still decoded just once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "engine/sprites.h"

namespace {

using namespace bv::engine;

TEST(Sprites, WithAProbeDecodeOnlyWhenFirstDrawnAndOnce) {
  int decoded = 0;
  Sprites sprites([&](std::string_view) {
    ++decoded;
    auto b = std::make_shared<Bitmap>();
    b->width = b->height = 2;
    return Texture(b);
  });
  // The probe answers whether a path exists, so a missing sprite is reported as null without
  // calling the decoder.
  sprites.set_probe([](std::string_view path) { return path != "missing"; });
  EXPECT_EQ(sprites.get("missing"), nullptr);
  const SpriteRef s = sprites.get("Button/play");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->path, "Button/play");
  EXPECT_EQ(decoded, 0);
  EXPECT_EQ(s->bitmap()->width, 2);
  // Asking for the path again must share the first decode, or the count would be 2.
  EXPECT_EQ(sprites.get("Button/play")->bitmap()->height, 2);
  EXPECT_EQ(decoded, 1);
}

TEST(Sprites, BackgroundDecodingDecodesEachOnceWhoeverComesFirst) {
  // Atomic because the decoder runs on the test's thread and in the background.
  std::atomic<int> decoded{0};
  Sprites sprites([&](std::string_view) {
    ++decoded;
    auto b = std::make_shared<Bitmap>();
    b->width = 3;
    return Texture(b);
  });
  sprites.set_probe([](std::string_view) { return true; });
  std::vector<SpriteRef> all;
  for (int i = 0; i < 50; ++i) all.push_back(sprites.get(std::string("s").append(std::to_string(i))));
  for (const auto& s : all) sprites.decode_ahead(s);
  // The frame thread takes them in the opposite order: some it decodes, some it waits for.
  for (auto it = all.rbegin(); it != all.rend(); ++it) EXPECT_EQ((*it)->bitmap()->width, 3);
  // A sprite decoded by both threads would push the count above 50.
  EXPECT_EQ(decoded.load(), 50);
}

TEST(Sprites, DecodingAllAheadDecodesWhatWasAskedForAndNotYetDrawnOnAnotherThread) {
  // Guards the list below, which decoders on different threads append to. Both are declared before
  // the sprites and so outlive them.
  std::mutex mutex;
  std::vector<std::thread::id> decoded_on;
  Sprites sprites([&](std::string_view) {
    const std::lock_guard lock(mutex);
    decoded_on.push_back(std::this_thread::get_id());
    return Texture(std::make_shared<Bitmap>());
  });
  sprites.set_probe([](std::string_view) { return true; });
  std::vector<SpriteRef> all;
  for (int i = 0; i < 10; ++i) all.push_back(sprites.get(std::string("s").append(std::to_string(i))));
  // Fills the first three entries of decoded_on from this thread, so the background's entries
  // start at index 3.
  for (int i = 0; i < 3; ++i) ASSERT_NE(all[i]->bitmap(), nullptr);  // drawn: decoded here
  sprites.decode_all_ahead();
  // Bounds the wait, so that a decode that never comes fails the test and does not hang it.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    {
      // Held in an inner block so that it is released before the sleep; the decoder needs the same
      // mutex to record its call.
      const std::lock_guard lock(mutex);
      if (decoded_on.size() >= 10 || std::chrono::steady_clock::now() > give_up) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Has to come after the wait: bitmap() on a sprite not yet decoded would decode it on this
  // thread and upset the check below.
  for (const auto& s : all) EXPECT_NE(s->bitmap(), nullptr);
  const std::lock_guard lock(mutex);
  ASSERT_EQ(decoded_on.size(), 10u);  // each once
  for (std::size_t i = 3; i < decoded_on.size(); ++i) EXPECT_NE(decoded_on[i], std::this_thread::get_id());
}

}  // namespace
