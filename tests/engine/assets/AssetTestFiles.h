#pragma once

#include "engine/assets/ResourceStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace Halvex::Tests {

/// A fresh resource root under the system's temp folder, installed for the test and removed
/// with everything in it afterwards.
class TempResourceRoot {
public:
    TempResourceRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "assets-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        path_ = pattern;
        Engine::ResourceStore::SetRoot(path_);
    }
    ~TempResourceRoot() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempResourceRoot(const TempResourceRoot&) = delete;
    TempResourceRoot& operator=(const TempResourceRoot&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    /// Writes the asset file of `resourcePath` ("Database/Brazil" → Database/Brazil.json).
    void Write(const std::string& resourcePath, const std::string& text) const {
        const std::filesystem::path file = path_ / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }

private:
    std::filesystem::path path_;
};

} // namespace Halvex::Tests
