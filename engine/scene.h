#pragma once
// A live scene: the objects of a template with their parts, the components
// created for them, and the resolved tap bindings.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene_template.h"
#include "platform/result.h"
#include "platform/ui.h"

namespace game {

class AudioSystem;
class ComponentRegistry;
class Engine;
class Texts;

class TextPart final : public TextElement {
 public:
  explicit TextPart(std::string text) : text_(std::move(text)) {}
  std::string_view text() const override { return text_; }
  void setText(std::string_view text) override {
    if (text_ != text) text_.assign(text);
  }

 private:
  std::string text_;
};

class ImagePart final : public Image {
 public:
  explicit ImagePart(float fill) : fill_(fill) {}
  float fill() const override { return fill_; }
  void setFill(float amount) override { fill_ = amount; }

 private:
  float fill_;
};

class AnimatorPart final : public Animator {
 public:
  explicit AnimatorPart(float speed) : speed_(speed) {}
  float speed() const override { return speed_; }
  void setSpeed(float speed) override { speed_ = speed; }
  // Playback position in seconds, advanced by the scene clock at `speed`.
  double position = 0;

 private:
  float speed_;
};

class SoundPart final : public SoundSource {
 public:
  SoundPart(AudioSystem& audio, std::string clip) : audio_(audio), clip_(std::move(clip)) {}
  void play() override;

 private:
  AudioSystem& audio_;
  std::string clip_;
};

// One handler a control calls on a tap, resolved when the scene is built.
struct TapBinding {
  Component* target = nullptr;
  const HandlerEntry* handler = nullptr;
};

class SceneObject final : public GameObject {
 public:
  SceneObject(const ObjectDef& def, SceneObject* parent, AudioSystem& audio);

  std::string_view name() const override { return def_.name; }
  std::string_view path() const override { return def_.path; }
  bool shownSelf() const override { return shown_; }
  bool shownInTree() const override;
  void setShown(bool shown) override { shown_ = shown; }
  TextElement* text() override { return text_ ? &*text_ : nullptr; }
  Image* image() override { return image_ ? &*image_ : nullptr; }
  Animator* animator() override { return animator_ ? &*animator_ : nullptr; }
  SoundSource* sound() override { return sound_ ? &*sound_ : nullptr; }
  std::span<Component* const> components() override { return components_; }

  const ObjectDef& def() const { return def_; }
  SceneObject* parent() { return parent_; }
  const SceneObject* parent() const { return parent_; }
  const TextPart* textPart() const { return text_ ? &*text_ : nullptr; }
  const ImagePart* imagePart() const { return image_ ? &*image_ : nullptr; }
  AnimatorPart* animatorPart() { return animator_ ? &*animator_ : nullptr; }
  const AnimatorPart* animatorPart() const { return animator_ ? &*animator_ : nullptr; }
  const std::vector<TapBinding>& taps() const { return taps_; }
  bool isControl() const { return !taps_.empty(); }
  // What the control waits for before it takes a tap; nullopt when ready.
  std::optional<Wait> waiting() const;
  // How strongly the engine's flash lights the object up, 0 (not) to 1.
  float highlight() const { return highlight_; }
  void setHighlight(float amount) { highlight_ = amount; }

 private:
  friend class Scene;
  const ObjectDef& def_;
  SceneObject* parent_;
  bool shown_;
  float highlight_ = 0;
  std::optional<TextPart> text_;
  std::optional<ImagePart> image_;
  std::optional<AnimatorPart> animator_;
  std::optional<SoundPart> sound_;
  std::vector<Component*> components_;
  std::vector<TapBinding> taps_;
};

class Scene {
 public:
  // Builds the scene from its template: objects, components (bound to their
  // fields) and tap bindings, and checks every component's contract. Fails
  // with one line naming the file, the object and what is missing.
  static Result<std::unique_ptr<Scene>> build(const SceneTemplate& scene, Engine& engine,
                                              const ComponentRegistry& registry, AudioSystem& audio);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  std::string_view path() const { return template_.scenePath; }
  // Shows every text that has a catalogue key in the language `texts` has
  // chosen: as the scene is built, and again when the language changes.
  void translate(const Texts& texts);

  // Any object by hierarchy path, shown or not.
  SceneObject* object(std::string_view path);
  const SceneObject* object(std::string_view path) const;
  // A shown object by name: the first in scene order.
  SceneObject* shownByName(std::string_view name);
  const SceneObject* shownByName(std::string_view name) const;
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  // Components in scene order.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  Scene(const SceneTemplate& scene, Engine& engine, const ComponentRegistry& registry, AudioSystem& audio);

  const SceneTemplate& template_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::unordered_map<std::string_view, SceneObject*> byPath_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace game
