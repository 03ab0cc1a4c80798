/*
 * Works out where the tools' pictures go and writes them. The path is checked and joined to the
 * data folder before the camera draws, so a refused path costs no rendering.
 */
#include "presentation/graphics/devtools/DataFolder.h"

#include "engine/core/Log.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"

#include <string>
#include <system_error>

namespace Halvex::Graphics::DevTools {

std::filesystem::path DataFolder() {
    return Engine::FilePreferenceStore::DefaultPath().parent_path();
}

std::optional<std::filesystem::path> JoinInside(const std::filesystem::path& folder,
                                                std::string_view relative) {
    std::string_view rest = relative;
    while (!rest.empty() && rest.front() == '/') {
        rest.remove_prefix(1);
    }
    const std::filesystem::path given(rest);
    // An empty text or one of slashes alone names no file. A root name, such as a drive on
    // Windows, must be refused because joining it could replace the folder instead of extending
    // it.
    if (rest.empty() || given.has_root_name() || given.has_root_directory()) {
        return std::nullopt;
    }
    // Works on the text alone, without the disk, and folds inner ".." steps: "Arts/../a.png"
    // becomes "a.png" and passes, while "Arts/../../a.png" becomes "../a.png" and is refused.
    const std::filesystem::path normal = given.lexically_normal();
    if (normal.empty() || normal == "." || *normal.begin() == "..") {
        return std::nullopt;
    }
    return folder / normal;
}

bool SaveScreenshot(std::string_view relative, int scale, Engine::Object* owner) {
    const std::optional<std::filesystem::path> file = JoinInside(DataFolder(), relative);
    if (!file) {
        Engine::Log::Error("[DevTools] {0} is not a file inside the data folder: nothing saved",
                           std::string(relative));
        return false;
    }
    Engine::Owned<Engine::RenderTexture> shot = Engine::ScreenCapture::CaptureMainCamera(
        Engine::Screen::Width() * scale, Engine::Screen::Height() * scale, 24, owner);
    const Engine::RenderTexture* target = shot.Get();
    if (target == nullptr) {
        Engine::Log::Error("[DevTools] Nothing to draw for {0}", file->string());
        return false;
    }
    // The pixels must be copied out before the texture is released.
    const Engine::Image pixels = target->ReadPixels();
    shot.Release();
    std::error_code made;
    // With an error code this does not throw; if the folder cannot be made, the save below reports
    // the failure.
    std::filesystem::create_directories(file->parent_path(), made);
    std::string error;
    if (!pixels.SavePng(file->string(), &error)) {
        Engine::Log::Error("[DevTools] {0} was not saved: {1}", file->string(), error);
        return false;
    }
    Engine::Log::Info("[DevTools] Saved {0}", file->string());
    return true;
}

} // namespace Halvex::Graphics::DevTools
