/*
 * Captures a frame with the share card on it, has the picture written as a file and hands that
 * file to the platform's share. The routine waits twice, once for the end of the frame and once
 * for the writer, and goes on afterwards with what each produced. A flag shared with the owner
 * spans both waits and keeps a second share from starting meanwhile.
 */
#include "shell/screenshot_share.h"

#include <cstdio>

#include "engine/node.h"
#include "engine/other_thread.h"
#include "i18n/messages.h"
#include "platform/files/data_folders.h"
#include "platform/settings/settings.h"
#include "platform/share/screen_capture.h"
#include "platform/share/share_file_name.h"
#include "platform/share/share_sheet.h"
#include "shell/ui_manager.h"

namespace bv {

namespace {

// Clears the flag when the routine ends, whichever way it ends.
struct Writing {
  // Shared ownership lets the destructor clear the flag even if the ScreenshotShare goes before
  // the routine does.
  std::shared_ptr<bool> flag;
  explicit Writing(std::shared_ptr<bool> f) : flag(std::move(f)) { *flag = true; }
  ~Writing() { *flag = false; }
  Writing(const Writing&) = delete;
  Writing& operator=(const Writing&) = delete;
};

std::filesystem::path picture_file(engine::Scene& scene, const platform::Settings* settings) {
  const auto* folders = scene.services().get<platform::DataFolders>();
  const auto name = platform::share_file_name(settings ? settings->get_string("installer_name") : std::string());
  // A problem with the installer name is only logged; the name that came back is used all the
  // same.
  if (!name.problem.empty()) scene.log().warning("Share : " + name.problem);
  return (folders ? folders->cache : std::filesystem::temp_directory_path()) / name.name;
}

std::string ms(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000);
  return text;
}

}  // namespace

engine::Routine ScreenshotShare::TakeSSAndShare(engine::Scene& scene) {
  engine::Log& log = scene.log();
  if (*writing_) {
    log.info("Share : the last picture is still being written");
    co_return;
  }
  // No wait lies between the test above and this line, so two shares cannot both get past it.
  // Every co_return below clears the flag again.
  const Writing writing(writing_);
  auto* capture = scene.services().get<platform::ScreenCapture>();
  UIManager* ui = UIManager::Instance(scene);
  const auto card = ui ? ui->shareScreen.lock() : nullptr;
  if (card) card->show();
  // The request has to come before the wait, since the copy is made while this frame is drawn;
  // take() then collects it.
  if (capture) capture->request(kCaptureSize);
  co_await engine::end_of_frame();
  auto picture = capture ? capture->take() : std::nullopt;
  // Hidden before the result is tested, so a failed capture does not leave the card on the screen.
  if (card) card->hide();
  if (!picture) {
    log.warning("Share : the frame could not be captured");
    co_return;
  }
  log.info("Share : captured " + std::to_string(picture->width) + " x " + std::to_string(picture->height));

  const auto* settings = scene.services().get<platform::Settings>();
  auto encoding = engine::from_other_thread<platform::WrittenPicture>(
      scene.frame_queue(), [&](std::function<void(platform::WrittenPicture)> done) {
        writer_.write(std::move(*picture), picture_file(scene, settings), std::move(done));
      });
  const platform::WrittenPicture result = co_await encoding;
  log.info("Share : encoded in " + ms(result.encode_seconds));
  if (!result.error.empty()) {
    log.error("Share : " + result.error);
    co_return;
  }
  auto* sheet = scene.services().get<platform::ShareSheet>();
  // The picture is already written by now, so the log gives its full path.
  if (sheet == nullptr) {
    log.warning("Share : this platform has no share (" + result.file.string() + ")");
    co_return;
  }
  const std::string store = settings ? settings->get_string("store_page") : std::string();
  // The toasts name the file only: the whole path ran over two lines. The log has it whole.
  const std::string name = result.file.filename().string();
  sheet->share({.attachment = result.file,
                .subject = kSubject,
                .text = i18n::tr(scene, kInvitation) + "\n " + store,
                .saved_toast = i18n::format(i18n::tr(scene, "Saved to …/{0}"), {name}),
                .not_saved_toast = i18n::tr(scene, "Could not save the message"),
                .downloaded_toast = i18n::format(i18n::tr(scene, "The picture was downloaded as {0}"), {name})});
}

}  // namespace bv
