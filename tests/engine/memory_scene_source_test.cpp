// The scenes as the page has them, in memory: they read as the folder does,
// and what is missing is named as in the folder.
#include "engine/memory_scene_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene_catalogue.h"
#include "house_ads/settings_file.h"
#include "support/temp_dir.h"
#include "text/text_catalogue.h"

namespace game {
namespace {

// Every file of the game's scenes folder, kept in memory.
struct ScenesInMemory {
  // The files are collected in two passes: names and texts are filled completely before the
  // entries are made from them, so no later growth of those vectors can move a string an entry was
  // built from. generic_string() writes forward slashes on every platform, which is the form the
  // scene names use.
  ScenesInMemory() {
    const std::filesystem::path root = TAPSUM_SCENES_DIR;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      // The recursive iterator yields the folders themselves as well, and those have no text to
      // read.
      if (!entry.is_regular_file()) continue;
      names.push_back(std::filesystem::relative(entry.path(), root).generic_string());
      texts.push_back(testing::readFile(entry.path()));
    }
    for (std::size_t i = 0; i < names.size(); ++i) files.push_back({.name = names[i], .text = texts[i]});
  }
  // Parallel lists: names[i] and texts[i] belong to the same file.
  std::vector<std::string> names, texts;
  std::vector<MemorySceneSource::File> files;
};

TEST(MemorySceneSource, ACopyOfTheScenesFolderReadsAsTheFolderDoes) {
  ScenesInMemory copy;
  SceneCatalogue memory(std::make_unique<MemorySceneSource>(copy.files));
  SceneCatalogue folder(TAPSUM_SCENES_DIR);
  ASSERT_EQ(memory.scenePaths(), folder.scenePaths());
  // Two empty lists would be equal too, and the loop below would then check nothing.
  ASSERT_FALSE(memory.scenePaths().empty());
  for (const std::string& path : folder.scenePaths()) {
    Result<const SceneTemplate*> a = memory.get(path);
    Result<const SceneTemplate*> b = folder.get(path);
    ASSERT_TRUE(a && b) << path;
    // Equal sizes are asserted first, since the next loop uses one index for both lists.
    ASSERT_EQ((*a)->objects.size(), (*b)->objects.size()) << path;
    for (std::size_t i = 0; i < (*a)->objects.size(); ++i) EXPECT_EQ((*a)->objects[i].path, (*b)->objects[i].path);
  }
  Result<SettingsFile> settings = readSettingsFile(memory.source());
  ASSERT_TRUE(settings) << settings.error();
  EXPECT_EQ(settings->game.bannerId, readSettingsFile(folder.source())->game.bannerId);
  // The page has its Turkish from the copy too.
  Result<TextCatalogue> texts = TextCatalogue::read(memory.source());
  ASSERT_TRUE(texts) << texts.error();
  EXPECT_EQ(texts->keys(kTurkish), TextCatalogue::read(folder.source())->keys(kTurkish));
  EXPECT_FALSE(texts->keys(kTurkish).empty());
}

TEST(MemorySceneSource, WhatIsMissingOrTooLargeIsNamedAsInTheFolder) {
  // 70 KiB of spaces, which is 6 KiB over the limit named in the message below, so the size is
  // refused before the content matters.
  const std::string big(std::size_t{70} * 1024, ' ');
  // "ScenesElsewhere" begins with the same letters as the "Scenes" folder but is another folder,
  // so a plain prefix match without the slash would wrongly list its file.
  const MemorySceneSource::File files[] = {
      {.name = "Scenes/Broken.json", .text = R"({"include": ["Boards/Gone"], "objects": []})"},
      {.name = "ScenesElsewhere/Other.json", .text = R"({"objects": []})"},
      {.name = "settings.json", .text = big},
  };
  MemorySceneSource source(files);
  SceneCatalogue catalogue(std::make_unique<MemorySceneSource>(files));
  // The scene with the missing piece is still listed; its fault appears when it is read.
  EXPECT_EQ(catalogue.scenePaths(), std::vector<std::string>{"Scenes/Broken"});
  // A missing scene is named by itself, while a missing piece is named together with the scene
  // file that includes it.
  struct Case {
    std::string scene, message;
  } cases[] = {
      {"Scenes/Gone", "scene \"Scenes/Gone\": no scene file scenes/Scenes/Gone.json"},
      {"Scenes/Broken", "scenes/Scenes/Broken.json: include \"Boards/Gone\": no piece file scenes/Boards/Gone.json"},
  };
  for (const Case& c : cases) {
    Result<const SceneTemplate*> read = catalogue.get(c.scene);
    ASSERT_FALSE(read) << c.scene;
    EXPECT_EQ(read.error(), c.message);
  }
  Result<SettingsFile> settings = readSettingsFile(source);
  ASSERT_FALSE(settings);
  EXPECT_EQ(settings.error(), "scenes/settings.json: the settings file is larger than 64 KiB");
  // With no files at all the message says the file is absent, which must stay distinct from the
  // one for a file that is too large.
  Result<SettingsFile> none = readSettingsFile(MemorySceneSource({}));
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), "scenes/settings.json: no settings file (it holds the ad unit ids)");
}

}  // namespace
}  // namespace game
