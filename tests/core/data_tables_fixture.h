#pragma once
// A fresh engine over the built-in resources with a writable folder of its own, and the data
// tables loaded from the built-in copy (or from a bundle) by the test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "core/database_manager.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/game_object.h"

class DataTablesFixture : public ::testing::Test {
 protected:
  static engine::EngineOptions Options() {
    static std::atomic<int> counter{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("cavolta-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::EngineOptions options;
    options.dataDir = dir.string();
    return options;
  }

  DataTablesFixture() : engine_(Options()) {}
  ~DataTablesFixture() override { std::filesystem::remove_all(engine_.options().dataDir); }

  DatabaseManager& Manager() {
    if (!manager_) manager_ = engine::GameObject::Create("DatabaseManager")->AddComponent<DatabaseManager>();
    return *manager_;
  }
  void LoadBuiltIn() { Manager().LoadConfigs(nullptr); }
  void WriteWritable(const std::string& name, const std::string& text) {
    engine::files::WriteFileAtomic(engine::files::Join(engine_.options().dataDir, name), text);
  }

  engine::Engine engine_;
  DatabaseManager* manager_ = nullptr;
};
