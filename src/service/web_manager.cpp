/*
 * Turns endpoint paths and form fields into HTTP requests and passes them to the scene's sender.
 * on_create has to run before an address is asked for, because it loads the base address and the
 * path table. The POST and GET builders both add the language header and end in Start, which is
 * where a node without a scene is turned away.
 */
#include "service/web_manager.h"

#include <utility>

#include "engine/node.h"
#include "engine/scene.h"
#include "i18n/messages.h"
#include "platform/settings/settings.h"

namespace bv {

void WebManager::on_create() {
  const auto* settings = scene().services().get<platform::Settings>();
  if (!settings) scene().log().warning("Web : no settings; using the default endpoint paths");
  // Declared outside the choice below because `from` may refer to it until the function ends.
  const platform::Settings none;
  const auto& from = settings ? *settings : none;
  APILink = from.get_string("APILink");
  for (const auto& info : protocol::endpoints()) {
    // The enum value is the index, as in Link, so the order in which the table is walked does not
    // matter.
    links_[static_cast<std::size_t>(info.endpoint)] = from.get_string(info.setting, info.default_path);
  }
}

// The player's language (i18n/messages.h); English in a scene without a catalogue.
std::string WebManager::Language() const {
  engine::Scene* in = node().scene();
  const auto* messages = in ? in->services().get<i18n::Messages>() : nullptr;
  return messages ? messages->language() : "en";
}

Call WebManager::PostAPI(const std::string& link, const platform::FormFields& www) {
  platform::HttpRequest request = platform::form_post(link, www);
  // The language is looked up for each request, so a change applies from the next one.
  request.headers.emplace_back("Content-Language", Language());
  return Start(std::move(request));
}

Call WebManager::GetAPI(const std::string& link) {
  platform::HttpRequest request{.method = "GET", .url = link, .headers = {{"Content-Language", Language()}}, .body = {}};
  return Start(std::move(request));
}

const std::string& WebManager::Response(const platform::HttpResult& web) { return answer_text(web); }

Call WebManager::Start(platform::HttpRequest request) {
  engine::Scene* in = node().scene();
  if (in == nullptr) return Call{};  // a node taken out of its scene sends nothing
  return send_request(*in, std::move(request));
}

}  // namespace bv
