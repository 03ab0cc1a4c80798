#include "engine/assets/ResourceStore.h"

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/ResourcePath.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <exception>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Engine {

namespace {

using Json = nlohmann::json;
using AssetMap = std::map<std::string, std::shared_ptr<DataAsset>, std::less<>>;

constexpr const char* ROOT_VARIABLE = "HALVEX_RESOURCE_ROOT";
constexpr const char* EXTENSION = ".json";

/// What a file looked like when it was read: a failed load is tried again only once one of
/// its files changed.
struct FileStamp {
    std::filesystem::path file;
    std::filesystem::file_time_type written{};
    std::uintmax_t size = 0;
    bool exists = false;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp StampOf(const std::filesystem::path& file) {
    FileStamp stamp;
    stamp.file = file;
    std::error_code ec;
    stamp.written = std::filesystem::last_write_time(file, ec);
    if (ec) {
        return stamp;
    }
    stamp.size = std::filesystem::file_size(file, ec);
    stamp.exists = !ec;
    return stamp;
}

struct FailedLoad {
    std::string message;
    std::vector<FileStamp> files;
};

struct StoreState {
    std::filesystem::path root;
    bool rootKnown = false;
    AssetMap loaded;
    std::map<std::string, FailedLoad, std::less<>> failed;
};

StoreState& State() {
    static StoreState state;
    return state;
}

std::filesystem::path FindDefaultRoot() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return Detail::ChooseResourceRoot(std::getenv(ROOT_VARIABLE), ec ? std::filesystem::path() : exe.parent_path());
}

std::string FileLabel(const std::string& path) {
    return path + EXTENSION;
}

/// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says where.
std::string ParseMessage(const std::exception& e) {
    std::string message = e.what();
    if (!message.empty() && message.front() == '[') {
        const auto close = message.find("] ");
        if (close != std::string::npos) {
            message.erase(0, close + 2);
        }
    }
    return message;
}

/// One load: the asked-for asset and every asset it reaches through "$ref" that is not loaded
/// yet. Pass one creates each file's instance from its "$type" as soon as it is first named,
/// so a reference (a back-reference too) always resolves to the instance; pass two reads the
/// fields of each in the order they were named. Nothing is kept unless all of them read.
class LoadTransaction {
public:
    explicit LoadTransaction(StoreState& state) : state_(state) {}

    /// The asset, or null with Failure() saying why (empty when there is no such file).
    std::shared_ptr<DataAsset> Run(const std::string& path) {
        try {
            return RunUnguarded(path);
        } catch (const std::exception& e) {
            failure_ = FileLabel(current_.empty() ? path : current_) + ": " + e.what();
            return nullptr;
        }
    }

    const std::string& Failure() const { return failure_; }

    /// The files this load read, as they are now.
    std::vector<FileStamp> Stamps(const std::string& path) const {
        std::vector<FileStamp> stamps{StampOf(state_.root / FileLabel(path))};
        for (const auto& [opened, asset] : opened_) {
            if (opened != path) {
                stamps.push_back(StampOf(state_.root / FileLabel(opened)));
            }
        }
        if (!current_.empty() && opened_.find(current_) == opened_.end() && current_ != path) {
            stamps.push_back(StampOf(state_.root / FileLabel(current_)));
        }
        return stamps;
    }

private:
    struct Pending {
        std::string path;
        Json document;
        std::shared_ptr<DataAsset> asset;
    };

    std::shared_ptr<DataAsset> RunUnguarded(const std::string& path) {
        std::shared_ptr<DataAsset> root = Open(path);
        if (!root) {
            failure_ = error_;
            return nullptr;
        }
        std::vector<std::string> warnings;
        // Reading may name new files, which join the end of the queue.
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            Pending& item = pending_[i];
            current_ = item.path;
            const std::string label = FileLabel(item.path);
            Detail::JsonFieldReader reader(item.document, label,
                                           [this](const std::string& target, std::string& error) {
                                               std::shared_ptr<DataAsset> asset = Open(target);
                                               error = error_;
                                               return asset;
                                           });
            reader.ReadRecord(*item.asset);
            if (reader.Failed()) {
                failure_ = reader.Error();
                return nullptr;
            }
            warnings.insert(warnings.end(), reader.Warnings().begin(), reader.Warnings().end());
        }
        for (Pending& item : pending_) {
            state_.loaded.emplace(item.path, std::move(item.asset));
        }
        for (const std::string& warning : warnings) {
            Log::Warning("{0}", warning);
        }
        return root;
    }

    /// The instance for `path`: loaded before, already named in this load, or created now from
    /// its file. Null with error_ empty when there is no such file; null with error_ set when
    /// the file cannot be used.
    std::shared_ptr<DataAsset> Open(const std::string& path) {
        error_.clear();
        if (auto it = state_.loaded.find(path); it != state_.loaded.end()) {
            return it->second;
        }
        if (auto it = opened_.find(path); it != opened_.end()) {
            return it->second;
        }
        const std::string label = FileLabel(path);
        const std::filesystem::path file = state_.root / label;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            return nullptr;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in || in.bad()) {
            error_ = label + ": cannot be read";
            return nullptr;
        }
        Json document;
        const std::string content = std::move(text).str();
        if (!Detail::ReadJsonText(content, document)) {
            try {
                document = Json::parse(content);
            } catch (const Json::parse_error& e) {
                error_ = label + ": " + ParseMessage(e);
                return nullptr;
            }
        }
        if (!document.is_object()) {
            error_ = label + ": expected an object with a \"$type\", got " + Detail::DescribeJson(document);
            return nullptr;
        }
        const auto type = document.find("$type");
        if (type == document.end() || !type->is_string()) {
            error_ = label + ": $type: expected the name of a data asset type, got " +
                     (type == document.end() ? std::string("nothing") : Detail::DescribeJson(*type));
            return nullptr;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        std::shared_ptr<DataRecord> record = AssetTypes::Create(typeName);
        if (!record) {
            error_ = label + ": $type: unknown type \"" + typeName + "\"";
            return nullptr;
        }
        std::shared_ptr<DataAsset> asset = std::dynamic_pointer_cast<DataAsset>(record);
        if (!asset) {
            error_ = label + ": $type: \"" + typeName + "\" is not a data asset type";
            return nullptr;
        }
        Detail::AssetIdentity::Set(*asset, path);
        opened_.emplace(path, asset);
        pending_.push_back({path, std::move(document), asset});
        return asset;
    }

    StoreState& state_;
    // A deque keeps the item being read in place while new items join the queue.
    std::deque<Pending> pending_;
    AssetMap opened_;
    std::string error_;
    std::string failure_;
    std::string current_;
};

StoreState& ReadyState() {
    StoreState& state = State();
    if (!state.rootKnown) {
        state.root = FindDefaultRoot();
        state.rootKnown = true;
        Log::Info("[Assets] Resources from {0}", state.root.string());
    }
    return state;
}

} // namespace

std::shared_ptr<DataAsset> ResourceStore::GetAsset(std::string_view path) {
    if (!Detail::IsValidResourcePath(path)) {
        Log::ErrorOnce("resource-path:" + std::string(path),
                       "Resource path \"" + std::string(path) +
                           "\" is not a relative path of \"/\"-separated names.");
        return nullptr;
    }
    StoreState& state = ReadyState();
    if (auto it = state.loaded.find(path); it != state.loaded.end()) {
        return it->second;
    }
    // A broken file is reported once, not at every call that asks for it, and read again only
    // once it (or a file it refers to) changed.
    auto failed = state.failed.find(path);
    if (failed != state.failed.end()) {
        const std::vector<FileStamp>& files = failed->second.files;
        if (std::all_of(files.begin(), files.end(), [](const FileStamp& f) { return StampOf(f.file) == f; })) {
            return nullptr;
        }
    }
    LoadTransaction load(state);
    std::shared_ptr<DataAsset> asset = load.Run(std::string(path));
    if (asset || load.Failure().empty()) {
        if (failed != state.failed.end()) {
            state.failed.erase(failed);
        }
        return asset;
    }
    if (failed == state.failed.end() || failed->second.message != load.Failure()) {
        Log::Error("{0}", load.Failure());
    }
    state.failed.insert_or_assign(std::string(path), FailedLoad{load.Failure(), load.Stamps(std::string(path))});
    return nullptr;
}

std::vector<std::shared_ptr<DataAsset>> ResourceStore::ListAssets(std::string_view folder) {
    std::vector<std::shared_ptr<DataAsset>> assets;
    for (const std::string& path : ListPaths(folder)) {
        if (std::shared_ptr<DataAsset> asset = GetAsset(path)) {
            assets.push_back(std::move(asset));
        }
    }
    return assets;
}

std::vector<std::string> ResourceStore::ListPaths(std::string_view folder) {
    while (!folder.empty() && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    if (!folder.empty() && !Detail::IsValidResourcePath(folder)) {
        return {};
    }
    const StoreState& state = ReadyState();
    const std::filesystem::path dir = folder.empty() ? state.root : state.root / std::string(folder);
    std::vector<std::string> paths;
    std::error_code ec;
    const std::string& root = state.root.native();
    for (std::filesystem::recursive_directory_iterator
             it(dir, std::filesystem::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != EXTENSION) {
            continue;
        }
        // The walk names each file as the root's own text and the names below it, so the
        // resource path is what follows the root (without taking the path apart).
        const std::string& file = it->path().native();
        std::string path;
        if (file.compare(0, root.size(), root) == 0) {
            path = file.substr(file.size() > root.size() && file[root.size()] == '/' ? root.size() + 1 : root.size());
        } else {
            path = it->path().lexically_relative(state.root).generic_string();
        }
        path.resize(path.size() - std::string_view(EXTENSION).size());
        if (Detail::IsValidResourcePath(path)) {
            paths.push_back(std::move(path));
        }
    }
    // std::string orders by char_traits<char>, which compares as unsigned bytes.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> ResourceStore::BrokenAssets() {
    std::vector<std::string> broken;
    for (const auto& [path, failure] : ReadyState().failed) {
        broken.push_back(path);
    }
    return broken;
}

std::filesystem::path ResourceStore::Root() {
    return ReadyState().root;
}

std::filesystem::path ResourceStore::FileOf(std::string_view path) {
    return ReadyState().root / FileLabel(std::string(path));
}

std::filesystem::path ResourceStore::DefaultRoot() {
    return FindDefaultRoot();
}

void ResourceStore::SetRoot(std::filesystem::path root) {
    StoreState& state = State();
    state.root = std::move(root);
    state.rootKnown = true;
    state.loaded.clear();
    state.failed.clear();
    ++generation_;
}

std::size_t ResourceStore::LoadedCount() {
    return State().loaded.size();
}

void ResourceStore::ReportTypeMismatch(const DataAsset& asset, const std::string& expected) {
    const std::string found = ShortTypeName(typeid(asset));
    Log::ErrorOnce("resource-type:" + asset.Path() + ":" + expected,
                   FileLabel(asset.Path()) + ": is a " + found + ", not the " + expected + " asked for");
}

} // namespace Engine
