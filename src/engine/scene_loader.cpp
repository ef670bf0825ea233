/*
 * Turns a JSON description into live nodes in two passes. build walks the description recursively,
 * makes nodes with their widgets and controllers, and notes each controller in a pending list;
 * bind_all then hands the controllers their fields, once the nodes they may name exist. Loading
 * does this in a detached tree whose nodes move under the scene's root at the end. A template also
 * stores its own description, from which instantiate later repeats both passes for one copy.
 * Mistakes the readers detect are thrown as SceneError with the place they were found.
 */
#include "engine/scene_loader.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/key_names.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace bv::engine {

using nlohmann::json;

// An unregistered type gives null and no exception; build turns that into an error naming the
// node.
std::unique_ptr<Controller> ControllerRegistry::make(const std::string& type) const {
  auto it = factories_.find(type);
  return it == factories_.end() ? nullptr : it->second();
}

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw SceneError(where + ": " + what); }

float num(const json& v, const std::string& where) {
  if (!v.is_number()) fail(where, "expected a number");
  return v.get<float>();
}

Vec2 vec2(const json& v, const std::string& where) {
  if (!v.is_array() || v.size() != 2) fail(where, "expected [x, y]");
  return {num(v[0], where), num(v[1], where)};
}

Color color(const json& v, const std::string& where) {
  if (!v.is_string()) fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
  const std::string s = v.get<std::string>();
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got '" + s + "'");
  // Reads two hex digits at position i: "#ff8000" gives 255, 128 and 0, with alpha 255 because the
  // string has seven characters. stoi stops quietly at a character that is no digit, so "1g"
  // yields 1 with one character used; the count catches that, and the throw lands in the catch
  // below.
  auto byte = [&](std::size_t i) {
    try {
      std::size_t used = 0;
      const int b = std::stoi(s.substr(i, 2), &used, 16);
      if (used != 2) throw std::invalid_argument(s);
      return static_cast<std::uint8_t>(b);
    } catch (const std::exception&) {
      fail(where, "bad colour '" + s + "'");
    }
  };
  return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : std::uint8_t{255}};
}

template <class T>
T pick(const json& v, const std::string& where, const std::map<std::string, T>& names) {
  if (!v.is_string() || !names.contains(v.get<std::string>())) {
    std::string all;
    for (const auto& [k, _] : names) all += (all.empty() ? "" : ", ") + k;
    fail(where, "expected one of " + all);
  }
  return names.at(v.get<std::string>());
}

// Reads every key of `obj` through `fn`, refusing keys it does not know.
template <class Fn>
void each_key(const json& obj, const std::string& where, std::initializer_list<const char*> known, Fn fn) {
  if (!obj.is_object()) fail(where, "expected an object");
  // json keeps its keys sorted by name, so fn sees them in that order and not as written in the
  // file. A callback must not count on one entry coming before another.
  for (const auto& [key, value] : obj.items()) {
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (!ok) fail(where + "." + key, "unknown entry");
    fn(key, value, where + "." + key);
  }
}

// Entries are applied in this fixed order whatever their order in the file, and later ones
// overwrite what earlier ones set. So "stretch" with an "anchor_max" of [1, 0.5] keeps anchor_min
// and the offsets at zero and covers the lower half of the parent. Size and position come last,
// when anchors and pivot are settled.
void read_rect(Node& n, const json& spec, const std::string& at) {
  RectTransform& r = n.rect;
  if (auto it = spec.find("stretch"); it != spec.end() && it->is_boolean() && it->get<bool>()) {
    r.anchor_min = {0, 0};
    r.anchor_max = {1, 1};
    r.offset_min = {0, 0};
    r.offset_max = {0, 0};
  }
  if (auto it = spec.find("anchor"); it != spec.end()) r.anchor_min = r.anchor_max = vec2(*it, at + ".anchor");
  if (auto it = spec.find("anchor_min"); it != spec.end()) r.anchor_min = vec2(*it, at + ".anchor_min");
  if (auto it = spec.find("anchor_max"); it != spec.end()) r.anchor_max = vec2(*it, at + ".anchor_max");
  if (auto it = spec.find("pivot"); it != spec.end()) r.pivot = vec2(*it, at + ".pivot");
  if (auto it = spec.find("offset_min"); it != spec.end()) r.offset_min = vec2(*it, at + ".offset_min");
  if (auto it = spec.find("offset_max"); it != spec.end()) r.offset_max = vec2(*it, at + ".offset_max");
  if (auto it = spec.find("size"); it != spec.end()) r.set_size(vec2(*it, at + ".size"));
  if (auto it = spec.find("pos"); it != spec.end()) r.set_anchored_position(vec2(*it, at + ".pos"));
  if (auto it = spec.find("scale"); it != spec.end()) {
    if (it->is_number()) {
      const float s = num(*it, at + ".scale");
      n.scale = {s, s, s};
    } else {
      const Vec2 s = vec2(*it, at + ".scale");
      n.scale = {s.x, s.y, 1};
    }
  }
  if (auto it = spec.find("rotation"); it != spec.end()) n.rotation.z = num(*it, at + ".rotation");
  if (auto it = spec.find("upright"); it != spec.end()) {
    if (!it->is_boolean()) fail(at + ".upright", "expected true or false");
    n.upright = it->get<bool>();
  }
}

}  // namespace

// Each widget is read into a local value and put on the node once its entries have passed. Entries
// that are absent keep the defaults of the widget's type, and a widget that is absent stays unset.
void SceneLoader::read_widgets(Node& n, const json& spec, const std::string& at) {
  Sprites& sprites = scene_.sprites();
  // Does not return null: a missing sprite ends in fail, so callers may use the result without a
  // test.
  auto sprite = [&](const json& v, const std::string& where) {
    if (!v.is_string()) fail(where, "expected a sprite path");
    SpriteRef s = sprites.get(v.get<std::string>());
    if (!s) fail(where, "no sprite '" + v.get<std::string>() + "'");
    return s;
  };
  if (auto it = spec.find("image"); it != spec.end()) {
    Image img;
    each_key(*it, at + ".image", {"sprite", "color", "fill", "fill_amount", "raycast", "preserve_aspect"},
             [&](const std::string& k, const json& v, const std::string& w) {
               if (k == "sprite") img.sprite = sprite(v, w);
               if (k == "color") img.color = color(v, w);
               if (k == "fill") img.fill = pick<FillMethod>(v, w, {{"none", FillMethod::none}, {"horizontal", FillMethod::horizontal}, {"vertical", FillMethod::vertical}});
               if (k == "fill_amount") img.fill_amount = num(v, w);
               // fail does not return; the false after the comma only gives the expression its
               // type.
               if (k == "raycast") img.raycast = v.is_boolean() ? v.get<bool>() : (fail(w, "expected true or false"), false);
               if (k == "preserve_aspect") img.preserve_aspect = v.is_boolean() && v.get<bool>();
             });
    n.image = std::move(img);
  }
  if (auto it = spec.find("raw_image"); it != spec.end()) {
    RawImage raw;
    // Held back as a flag: keys arrive sorted, so native_size is seen before texture, and
    // set_native_size has to wait until the finished image is on the node.
    bool native = false;
    each_key(*it, at + ".raw_image", {"texture", "color", "raycast", "native_size", "preserve_aspect"},
             [&](const std::string& k, const json& v, const std::string& w) {
               if (k == "texture") raw.texture = sprite(v, w)->bitmap();
               if (k == "color") raw.color = color(v, w);
               if (k == "raycast") raw.raycast = v.is_boolean() && v.get<bool>();
               if (k == "native_size") native = v.is_boolean() && v.get<bool>();
               if (k == "preserve_aspect") raw.preserve_aspect = v.is_boolean() && v.get<bool>();
             });
    n.raw_image = std::move(raw);
    if (native) n.set_native_size();
  }
  if (auto it = spec.find("text"); it != spec.end()) {
    Text t;
    each_key(*it, at + ".text", {"text", "size", "color", "align", "wrap", "min_size", "inset", "fit_group", "outline", "outline_color", "font", "raycast"},
             [&](const std::string& k, const json& v, const std::string& w) {
               if (k == "text") t.text = v.is_string() ? v.get<std::string>() : (fail(w, "expected a text"), "");
               if (k == "size") t.size = static_cast<int>(num(v, w));
               if (k == "color") t.color = color(v, w);
               if (k == "align") t.align = pick<TextAlign>(v, w, {{"left", TextAlign::left}, {"center", TextAlign::center}, {"right", TextAlign::right}});
               if (k == "wrap") t.wrap = v.is_boolean() && v.get<bool>();
               if (k == "min_size") t.min_size = static_cast<int>(num(v, w));
               if (k == "inset") t.inset = static_cast<int>(num(v, w));
               if (k == "fit_group") t.fit_group = v.is_string() ? v.get<std::string>() : (fail(w, "expected a text"), "");
               if (k == "outline") t.outline = static_cast<int>(num(v, w));
               if (k == "outline_color") t.outline_color = color(v, w);
               if (k == "font") t.font = v.is_string() ? v.get<std::string>() : "game";
               if (k == "raycast") t.raycast = v.is_boolean() && v.get<bool>();
             });
    // source keeps the text as the file has it. Translation happens while building, so a template
    // copy is translated when the copy is made, with the translator set at that time.
    t.source = t.text;
    if (scene_.translate) t.text = scene_.translate(t.source);
    n.text = std::move(t);
  }
  if (auto it = spec.find("button"); it != spec.end()) {
    Button b;
    each_key(*it, at + ".button", {"interactable", "keys"}, [&](const std::string& key, const json& v, const std::string& w) {
      if (key == "keys") {
        if (!v.is_array()) fail(w, "expected a list of key names");
        for (const auto& k : v) {
          if (!k.is_string() || !is_key_name(k.get<std::string>())) fail(w, "expected key names (\"b\", \"1\", \"ctrl+b\")");
          b.keys.push_back(k.get<std::string>());
        }
        return;
      }
      if (!v.is_boolean()) fail(w, "expected true or false");
      b.interactable = v.get<bool>();
    });
    n.button.emplace();
    n.button->interactable = b.interactable;
    n.button->keys = std::move(b.keys);
  }
  if (auto it = spec.find("particles"); it != spec.end()) {
    ParticleBurst p;
    each_key(*it, at + ".particles", {"sprite", "color", "count", "speed", "life", "size", "gravity"},
             [&](const std::string& k, const json& v, const std::string& w) {
               if (k == "sprite") p.sprite = sprite(v, w);
               if (k == "color") p.color = color(v, w);
               if (k == "count") p.count = static_cast<int>(num(v, w));
               if (k == "speed") p.speed = num(v, w);
               if (k == "life") p.life = num(v, w);
               if (k == "size") p.size = num(v, w);
               if (k == "gravity") p.gravity = num(v, w);
             });
    n.particles = std::move(p);
  }
  // cell matters to grids alone; for the other kinds Scene::apply_layout takes each child's own
  // size.
  if (auto it = spec.find("layout"); it != spec.end()) {
    Layout l;
    each_key(*it, at + ".layout", {"kind", "spacing", "padding", "cell", "columns", "fit_content"},
             [&](const std::string& k, const json& v, const std::string& w) {
               if (k == "kind") l.kind = pick<LayoutKind>(v, w, {{"vertical", LayoutKind::vertical}, {"horizontal", LayoutKind::horizontal}, {"grid", LayoutKind::grid}});
               if (k == "spacing") l.spacing = num(v, w);
               if (k == "padding") l.padding = num(v, w);
               if (k == "cell") l.cell = vec2(v, w);
               if (k == "columns") l.columns = static_cast<int>(num(v, w));
               if (k == "fit_content") l.fit_content = v.is_boolean() && v.get<bool>();
             });
    n.layout = l;
  }
  if (auto it = spec.find("scroll"); it != spec.end()) {
    Scroll sc;
    // The key is not looked at because wheel_step is the only one each_key lets through. An empty
    // object still makes the node a scroll viewport.
    each_key(*it, at + ".scroll", {"wheel_step"}, [&](const std::string&, const json& v, const std::string& w) {
      sc.wheel_step = num(v, w);
    });
    n.scroll = sc;
  }
}

// Makes one node and, by recursion, its subtree. at is the parent's path, empty at the top, and
// serves the error messages: "UI" and the name "playbtn" give "UI/playbtn". Controllers are
// attached here but not bound; they go into pending, a node's own before its children's, and the
// caller must run bind_all on that list.
std::shared_ptr<Node> SceneLoader::build(const json& spec, const std::string& at, std::vector<Pending>& pending,
                                         std::shared_ptr<const json> keep) {
  if (!spec.is_object()) fail(source_ + ": " + at, "expected a node object");
  static const std::initializer_list<const char*> known = {
      "name", "active", "template", "stretch", "anchor", "anchor_min", "anchor_max", "pivot", "offset_min", "offset_max", "size", "pos",
      "scale", "rotation", "upright", "image", "raw_image", "text", "button", "particles", "layout", "scroll", "controllers", "children", "comment"};
  auto name_it = spec.find("name");
  if (name_it == spec.end() || !name_it->is_string() || name_it->get<std::string>().empty()) fail(source_ + ": " + at, "a node needs a \"name\"");
  const std::string name = name_it->get<std::string>();
  const std::string here = at.empty() ? name : at + "/" + name;
  const std::string where = source_ + ": node '" + here + "'";

  // The readers below look up just the names they know, so without this check a misspelt entry
  // would be passed over in silence.
  for (const auto& [key, _] : spec.items()) {
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (!ok) fail(where + "." + key, "unknown entry");
  }
  auto node = Node::make(name);
  read_rect(*node, spec, where);
  read_widgets(*node, spec, where);
  if (auto it = spec.find("active"); it != spec.end()) node->set_active(it->is_boolean() ? it->get<bool>() : true);
  const bool is_template = spec.value("template", false);
  if (is_template) {
    // Built in full, children and controllers included, but inactive, so fields can name it while
    // it takes no part in frames.
    node->set_active(false);
    // The template keeps its own description (with itself made active) to be cloned later.
    if (!keep) {
      // A copy, since the parsed document may be gone by the time a clone is wanted. With template
      // false and active true the clone comes out as an ordinary node; templates nested among the
      // children keep their flag and get a description of their own.
      auto copy = std::make_shared<json>(spec);
      (*copy)["template"] = false;
      (*copy)["active"] = true;
      node->template_spec = copy;
    } else {
      node->template_spec = keep;
    }
  }
  if (auto it = spec.find("controllers"); it != spec.end()) {
    if (!it->is_array()) fail(where + ".controllers", "expected a list");
    for (const auto& c : *it) {
      const std::string type = c.is_object() ? c.value("type", "") : "";
      auto controller = registry_.make(type);
      if (!controller) fail(where + ".controllers", "unknown controller '" + type + "'");
      // Taken before the move hands ownership to the node. The pending entry shares the node,
      // which keeps this pointer good until binding.
      Controller* raw = controller.get();
      node->add_controller(std::move(controller));
      // Points into spec, so the description must outlive the bind_all call that uses this list.
      const json* fields = c.contains("fields") ? &c["fields"] : nullptr;
      pending.push_back({node, fields, raw, where + " controller '" + type + "'"});
    }
  }
  if (auto it = spec.find("children"); it != spec.end()) {
    if (!it->is_array()) fail(where + ".children", "expected a list");
    for (const auto& c : *it) node->add(build(c, here, pending, nullptr));
  }
  return node;
}

// Binds in the order build queued the controllers. root is the tree in which fields can name
// nodes: the detached one while loading, the scene's own for a template copy.
void SceneLoader::bind_all(std::vector<Pending>& pending, Node& root) {
  static const json empty = json::object();
  for (auto& p : pending) {
    Fields f(p.fields ? *p.fields : empty, *p.node, root, scene_.sprites(), audio_, p.where);
    p.controller->bind(f);
    f.finish();
  }
}

namespace {

// The file in one read, parsed from memory after: through a stream the parser took it a
// character at a time, and the stream read it in small pieces, each of which waits for the
// page's thread in a web page.
std::optional<std::string> whole_file(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  // On failure file_size returns the largest uintmax_t, so ec has to be tested before the string
  // is sized from it.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (ec || !file) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  // Cuts the string to the bytes that arrived, in case the file shrank after it was measured.
  text.resize(std::fread(text.data(), 1, text.size(), file.get()));
  if (std::ferror(file.get()) != 0) return std::nullopt;
  return text;
}

}  // namespace

// An unreadable file is not an error yet: text stays unset and load_file throws for it. A file of
// zero bytes does have a text and fails later, at parsing.
SceneFile read_scene_file(const std::string& path) { return {path, whole_file(path)}; }

void SceneLoader::load_file(const std::string& path) { load_file(read_scene_file(path)); }

void SceneLoader::load_file(const SceneFile& file) {
  if (!file.text) throw SceneError(file.path + ": cannot read the scene file");
  json doc;
  try {
    doc = json::parse(*file.text);
  } catch (const json::parse_error& e) {
    throw SceneError(file.path + ": not valid JSON: " + e.what());
  }
  load(doc, file.path);
}

void SceneLoader::load(const json& doc, const std::string& source) {
  // Kept after loading, because the messages of later template copies name this source too.
  source_ = source;
  if (!doc.is_object() || !doc.contains("nodes") || !doc["nodes"].is_array()) fail(source, "expected {\"nodes\": [...]}");
  // Built apart first, so that every field can name any node before a controller runs.
  auto holder = Node::make("root");
  std::vector<Pending> pending;
  for (const auto& spec : doc["nodes"]) holder->add(build(spec, "", pending, nullptr));
  bind_all(pending, *holder);
  // Reached only if building and binding threw nothing, so a bad description moves no nodes into
  // the scene. Taking child 0 each time keeps the file's order.
  while (holder->child_count() > 0) {
    auto child = holder->remove(*holder->child(0));
    scene_.root().add(std::move(child));
  }
}

void load_scene(Scene& scene, ControllerRegistry registry, Audio* audio, const std::string& path) {
  load_scene(scene, std::move(registry), audio, read_scene_file(path));
}

void load_scene(Scene& scene, ControllerRegistry registry, Audio* audio, const SceneFile& file) {
  auto loader = std::make_shared<SceneLoader>(scene, std::move(registry), audio);
  loader->load_file(file);
  // The lambda shares ownership of the loader, so its registry stays available after this function
  // returns. Because it is set after load_file, a controller that calls Scene::instantiate while
  // being bound in a scene's first load gets a logic_error. A second load replaces the
  // instantiator, also for templates loaded earlier.
  scene.set_instantiator([loader](const Node& template_node) { return loader->instantiate(template_node); });
}

// Rebuilds from the stored description instead of copying the node, so changes made to the
// template at run time do not show in the copy. The result has no parent yet; Scene::instantiate
// activates and adds it.
std::shared_ptr<Node> SceneLoader::instantiate(const Node& template_node) {
  if (!template_node.template_spec) throw SceneError("node '" + template_node.path() + "' is not a template");
  std::vector<Pending> pending;
  auto copy = build(*template_node.template_spec, template_node.parent() ? template_node.parent()->path() : "", pending, nullptr);
  copy->template_spec.reset();
  // The copy is not in the scene's tree yet, so a path followed from this root reaches the scene's
  // nodes and not the copy's own.
  bind_all(pending, scene_.root());
  return copy;
}

}  // namespace bv::engine
