// Resource lookup over the asset roots, the per-kind caches, and the file formats: PNG through
// stb_image, our atlas JSON, and the signatures of sound and font files.
//
// A resource path is a '/'-separated path without extension, relative to every asset root.
// Lookup is root-major: the first root holding a file with any of the kind's extensions wins,
// and inside that root the extensions are tried in the kind's order, so an earlier root
// overrides a resource whatever extension either copy has. Paths are checked lexically before
// the file system is touched: absolute paths and paths whose normal form starts with ".." are
// refused, which keeps data-driven names inside the roots. Successful loads are cached (keyed
// by the path as asked). A file that is there but cannot be loaded is remembered as failed:
// it is logged once and not read again until ClearCache, so a bad atlas used by every button
// costs one message, not thousands. A missing file is looked up again at every load (it may
// appear later) but reported once. Decoded
// images are cached by file as well, so a PNG used both as a sprite and by an atlas is decoded
// once and its sprites share one texture. Not thread-safe: loads happen on the main thread.
#include "engine/resources/Resources.h"

#include <stb/stb_image.h>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/CurrentService.h"
#include "engine/core/Log.h"
#include "engine/resources/FontCheck.h"
#include "engine/resources/RingMesh.h"
#include "engine/resources/UntrustedFile.h"
#include "engine/text/Quoted.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr std::array<std::string_view, 3> kTextExtensions{".csv", ".txt", ".json"};
constexpr std::array<std::string_view, 1> kImageExtensions{".png"};
constexpr std::array<std::string_view, 1> kAtlasExtensions{".json"};
constexpr std::array<std::string_view, 2> kAudioExtensions{".wav", ".ogg"};
constexpr std::array<std::string_view, 2> kFontExtensions{".ttf", ".otf"};
constexpr std::array<std::string_view, 8> kAllExtensions{".csv", ".txt", ".json", ".png",
                                                         ".wav", ".ogg", ".ttf",  ".otf"};
constexpr std::string_view kAtlasFolder = "Atlases";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

Resources*& InstanceOverride() {
    static Resources* instance = nullptr;
    return instance;
}

// Why a resource path is not acceptable, or empty when it is. `normal` receives the
// '/'-separated normal form that is looked up under each root.
std::string PathProblem(std::string_view path, std::string& normal) {
    if (path.empty()) {
        return "it is empty";
    }
    if (path.find('\0') != std::string_view::npos) {
        return "it contains a NUL character";
    }
    // On our targets a backslash is an ordinary file-name character, so "..\\x" would not
    // escape; refusing it keeps data written on other systems from silently missing.
    if (path.find('\\') != std::string_view::npos) {
        return "it uses '\\' (resource paths separate folders with '/')";
    }
    const fs::path asked(path);
    if (asked.is_absolute() || asked.has_root_path()) {
        return "it is absolute";
    }
    const fs::path lexical = asked.lexically_normal();
    if (lexical.empty() || lexical == ".") {
        return "it names no file";
    }
    if (*lexical.begin() == "..") {
        return "it leaves the asset roots";
    }
    if (!lexical.has_filename()) {
        return "it names a folder";
    }
    normal = lexical.generic_string();
    return {};
}

// The normal form of `path`, or nothing after logging why it is refused.
std::optional<std::string> CheckedPath(std::string_view kind, std::string_view path) {
    std::string normal;
    const std::string problem = PathProblem(path, normal);
    if (!problem.empty()) {
        Log::Error("Resources: refused " + std::string(kind) + " path " + Quoted(path) + ": " +
                   problem);
        return std::nullopt;
    }
    return normal;
}

// Asset roots are as untrusted as the data folder (--assets names any folder): regular files
// only, of a bounded size.
bool ReadWholeFile(const fs::path& file, std::string& contents, std::string& error) {
    std::optional<std::string> text = UntrustedFile::ReadText(file, error);
    if (!text) {
        return false;
    }
    contents = std::move(*text);
    return true;
}

// The bytes of a binary file (an image or a sound), without copying them into text first.
bool ReadWholeFile(const fs::path& file, std::vector<std::uint8_t>& contents, std::string& error) {
    UntrustedFile::Result read = UntrustedFile::Read(file);
    if (!read.bytes) {
        error = read.error;
        return false;
    }
    contents = std::move(*read.bytes);
    return true;
}

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                std::string_view magic) {
    return bytes.size() >= offset + magic.size() &&
           std::equal(magic.begin(), magic.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

void RemoveByteOrderMark(std::string& text) {
    if (text.starts_with(kUtf8Bom)) {
        text.erase(0, kUtf8Bom.size());
    }
}

std::string LastPart(const std::string& normalPath) {
    const std::size_t slash = normalPath.find_last_of('/');
    return slash == std::string::npos ? normalPath : normalPath.substr(slash + 1);
}

// Reads integer field `key` of a sprite entry into `value`; returns what is wrong, or empty.
std::string ReadIntField(const Json& entry, const char* key, int& value) {
    const auto found = entry.find(key);
    if (found == entry.end()) {
        return "field " + Quoted(key) + " is missing";
    }
    if (!found->is_number_integer()) {
        return "field " + Quoted(key) + " is not an integer";
    }
    const bool inRange =
        found->is_number_unsigned()
            ? found->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
            : found->get<std::int64_t>() >= INT_MIN && found->get<std::int64_t>() <= INT_MAX;
    if (!inRange) {
        return "field " + Quoted(key) + " is out of range";
    }
    value = static_cast<int>(found->get<std::int64_t>());
    return {};
}

// Reads optional pivot field `key` (0..1, default 0.5); returns what is wrong, or empty.
std::string ReadPivotField(const Json& entry, const char* key, float& value) {
    value = 0.5f;
    const auto found = entry.find(key);
    if (found == entry.end()) {
        return {};
    }
    if (!found->is_number()) {
        return "field " + Quoted(key) + " is not a number";
    }
    const double pivot = found->get<double>();
    if (pivot < 0.0 || pivot > 1.0) {
        return "field " + Quoted(key) + " must lie between 0 and 1";
    }
    value = static_cast<float>(pivot);
    return {};
}

// Reads optional field "outline" of a sprite entry: 3 to 8 [x, y] points within 0..1 (a convex
// polygon in the sprite's unit square). Returns what is wrong, or empty.
std::string ReadOutlineField(const Json& entry, std::vector<Vec2>& outline) {
    outline.clear();
    const auto found = entry.find("outline");
    if (found == entry.end()) {
        return {};
    }
    constexpr std::size_t kMaxPoints = 8;
    if (!found->is_array() || found->size() < 3 || found->size() > kMaxPoints) {
        return "field \"outline\" must be a list of 3 to 8 points";
    }
    for (const Json& point : *found) {
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() ||
            !point[1].is_number()) {
            return "field \"outline\" must hold [x, y] pairs of numbers";
        }
        const double x = point[0].get<double>();
        const double y = point[1].get<double>();
        if (!(x >= 0.0 && x <= 1.0 && y >= 0.0 && y <= 1.0)) {
            return "field \"outline\" must lie between 0 and 1";
        }
        outline.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    return {};
}

// Reads optional field "faintInterior" of a sprite entry: {"alpha": A, "polygon": [[x, y], ...]},
// A within 0..1 and 3 to 16 points of a convex anticlockwise polygon inside `outline` (or the
// unit square). Returns what is wrong, or empty.
std::string ReadFaintInteriorField(const Json& entry, const std::vector<Vec2>& outline,
                                   std::vector<Vec2>& polygon, float& alpha) {
    polygon.clear();
    alpha = 1;
    const auto found = entry.find("faintInterior");
    if (found == entry.end()) {
        return {};
    }
    const auto alphaField = found->is_object() ? found->find("alpha") : found->end();
    const auto polygonField = found->is_object() ? found->find("polygon") : found->end();
    if (alphaField == found->end() || polygonField == found->end()) {
        return "field \"faintInterior\" must be an object with \"alpha\" and \"polygon\"";
    }
    if (!alphaField->is_number() || !(alphaField->get<double>() >= 0.0) ||
        !(alphaField->get<double>() <= 1.0)) {
        return "field \"faintInterior\": \"alpha\" must be a number between 0 and 1";
    }
    constexpr std::size_t kMaxPoints = 16;
    if (!polygonField->is_array() || polygonField->size() < 3 ||
        polygonField->size() > kMaxPoints) {
        return "field \"faintInterior\": \"polygon\" must be a list of 3 to 16 points";
    }
    for (const Json& point : *polygonField) {
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() ||
            !point[1].is_number()) {
            return "field \"faintInterior\": \"polygon\" must hold [x, y] pairs of numbers";
        }
        polygon.push_back({point[0].get<float>(), point[1].get<float>()});
    }
    static const std::vector<Vec2> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<Vec2>& around = outline.empty() ? kSquare : outline;
    if (!IsConvexAnticlockwise(polygon)) {
        polygon.clear();
        return "field \"faintInterior\": \"polygon\" must be convex and anticlockwise";
    }
    for (const Vec2 point : polygon) {
        if (!InsideConvex(around, point)) {
            polygon.clear();
            return "field \"faintInterior\": \"polygon\" must lie inside the outline";
        }
    }
    alpha = alphaField->get<float>();
    return {};
}

// One sprite entry of an atlas file, checked against the atlas image. Returns what is wrong
// (naming the sprite), or empty with `sprite` filled.
std::string ReadAtlasSprite(const Json& entry, std::size_t index,
                            const std::shared_ptr<const Texture>& texture,
                            const fs::path& imageFile, std::shared_ptr<const Sprite>& sprite) {
    const std::string number = "sprite #" + std::to_string(index);
    if (!entry.is_object()) {
        return number + " is not an object";
    }
    const auto nameField = entry.find("name");
    if (nameField == entry.end()) {
        return number + ": field \"name\" is missing";
    }
    if (!nameField->is_string() || nameField->get_ref<const std::string&>().empty()) {
        return number + ": field \"name\" is not a non-empty string";
    }
    const std::string& name = nameField->get_ref<const std::string&>();
    const std::string label = "sprite " + Quoted(name);

    PixelRect rect;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    for (const auto& [key, target] : {std::pair<const char*, int*>{"x", &rect.x},
                                      {"y", &rect.y},
                                      {"w", &rect.width},
                                      {"h", &rect.height}}) {
        if (std::string problem = ReadIntField(entry, key, *target); !problem.empty()) {
            return label + ": " + problem;
        }
    }
    if (rect.width < 1 || rect.height < 1) {
        return label + ": fields \"w\" and \"h\" must be at least 1";
    }
    for (const auto& [key, target] :
         {std::pair<const char*, float*>{"pivotX", &pivotX}, {"pivotY", &pivotY}}) {
        if (std::string problem = ReadPivotField(entry, key, *target); !problem.empty()) {
            return label + ": " + problem;
        }
    }
    const std::int64_t right = std::int64_t{rect.x} + rect.width;
    const std::int64_t bottom = std::int64_t{rect.y} + rect.height;
    if (rect.x < 0 || rect.y < 0 || right > texture->Width() || bottom > texture->Height()) {
        return label + ": rectangle x=" + std::to_string(rect.x) + " y=" + std::to_string(rect.y) +
               " w=" + std::to_string(rect.width) + " h=" + std::to_string(rect.height) +
               " lies outside the image " + Quoted(imageFile) + " (" +
               std::to_string(texture->Width()) + " x " + std::to_string(texture->Height()) + ")";
    }
    int opaqueTop = 0;
    if (entry.contains("opaqueTop")) {
        if (std::string problem = ReadIntField(entry, "opaqueTop", opaqueTop); !problem.empty()) {
            return label + ": " + problem;
        }
        if (opaqueTop < 0 || opaqueTop >= rect.height) {
            return label + ": field \"opaqueTop\" must lie within the height " +
                   std::to_string(rect.height);
        }
    }
    std::vector<Vec2> outline;
    if (std::string problem = ReadOutlineField(entry, outline); !problem.empty()) {
        return label + ": " + problem;
    }
    std::vector<Vec2> faintInterior;
    float faintAlpha = 1;
    if (std::string problem = ReadFaintInteriorField(entry, outline, faintInterior, faintAlpha);
        !problem.empty()) {
        return label + ": " + problem;
    }
    auto made = std::make_shared<Sprite>(name, texture, rect, pivotX, pivotY);
    made->SetOpaqueTop(opaqueTop);
    made->SetOutline(std::move(outline));
    made->SetFaintInterior(std::move(faintInterior), faintAlpha);
    sprite = std::move(made);
    return {};
}

// Empty when every chunk after the PNG signature lies within the bytes; otherwise what is wrong.
// stb_image sizes its buffer for the image data by the chunks' stated lengths before it reads
// them, so a damaged length would have it ask for gigabytes for a file of a few bytes.
std::string CheckPngChunks(const std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kSignature = 8;
    constexpr std::size_t kChunkHead = 8;    // length and type, which the decoder reads first
    constexpr std::size_t kChunkFrame = 12;  // with the checksum after the data
    std::size_t at = kSignature;
    while (at + kChunkHead <= bytes.size()) {
        const std::uint32_t length = (std::uint32_t{bytes[at]} << 24) |
                                     (std::uint32_t{bytes[at + 1]} << 16) |
                                     (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (at + kChunkFrame > bytes.size() || length > bytes.size() - at - kChunkFrame) {
            return "a PNG chunk of " + std::to_string(length) + " bytes at byte " +
                   std::to_string(at) + " runs past the end of the file";
        }
        if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 8), "IEND")) {
            return {};  // the decoder stops here; whatever follows is not read
        }
        at += kChunkFrame + length;
    }
    return {};
}

// Decodes PNG bytes to RGBA8; any thread may call it (stb_image keeps its failure reason per
// thread).
Texture::Decoded DecodePng(const std::vector<std::uint8_t>& bytes) {
    Texture::Decoded decoded;
    if (std::string problem = CheckPngChunks(bytes); !problem.empty()) {
        decoded.error = "cannot decode the PNG (" + problem + ")";
        return decoded;
    }
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &decoded.width,
                                            &decoded.height, &channels, 4);
    if (pixels == nullptr) {
        const char* reason = stbi_failure_reason();
        decoded.error =
            std::string("cannot decode the PNG (") + (reason ? reason : "unknown reason") + ")";
        return decoded;
    }
    const std::size_t size =
        static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height) * 4u;
    decoded.pixels.assign(pixels, pixels + size);
    stbi_image_free(pixels);
    return decoded;
}

}  // namespace

Resources::Resources(std::vector<std::filesystem::path> roots) {
    _roots.reserve(roots.size());
    for (fs::path& root : roots) {
        AddRoot(std::move(root));
    }
}

Resources::~Resources() {
    if (InstanceOverride() == this) {
        Log::Error(
            "Resources: the installed loader was destroyed while installed; uninstalling it");
        InstanceOverride() = nullptr;
    }
}

Resources& Resources::Instance() {
    const auto defaults = [] {
        return std::make_unique<Resources>(
            std::vector<fs::path>{MB_SOURCE_ASSETS_DIR, MB_BUILD_ASSETS_DIR});
    };
    return CurrentService<Resources>(InstanceOverride(), defaults, [&defaults]() -> Resources& {
        static const std::unique_ptr<Resources> fallback = defaults();
        return *fallback;
    });
}

void Resources::SetInstance(Resources* resources) {
    InstanceOverride() = resources;
}

void Resources::AddRoot(std::filesystem::path root) {
    if (root.empty()) {
        // An empty root would mean the working folder, which is never what a caller wants.
        Log::Error("Resources: empty asset root ignored");
        return;
    }
    _roots.push_back(std::move(root));
}

std::optional<Resources::Found> Resources::FindFile(
    const std::string& path, std::span<const std::string_view> extensions) const {
    for (const fs::path& root : _roots) {
        for (std::string_view extension : extensions) {
            fs::path file = root / (path + std::string(extension));
            std::error_code error;
            if (fs::is_regular_file(file, error)) {
                return Found{root, std::move(file)};
            }
        }
    }
    return std::nullopt;
}

void Resources::LogMissing(std::string_view kind, std::string_view path,
                           std::span<const std::string_view> extensions) {
    _lastLoadMissing = true;
    if (!_reportedMissing.insert(std::string(kind) + '\n' + std::string(path)).second) {
        return;  // said once; the lookup is still repeated in case the file appears
    }
    std::string message =
        "Resources: missing " + std::string(kind) + " " + Quoted(path) + " (tried ";
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        message += (i == 0 ? "" : ", ") + std::string(extensions[i]);
    }
    message += ") in roots ";
    if (_roots.empty()) {
        message += "(none)";
    }
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        message += (i == 0 ? "" : ", ") + Quoted(_roots[i]);
    }
    Log::Error(message);
}

template <typename T, typename Load>
std::shared_ptr<const T> Resources::Remembered(Cache<T>& cache, std::string_view kind,
                                               std::string_view path, Load load) {
    const std::string key(path);
    if (const auto cached = cache.find(key); cached != cache.end()) {
        return cached->second;
    }
    std::string failedKey = std::string(kind) + '\n' + key;
    if (_failed.contains(failedKey)) {
        return nullptr;  // logged when it failed; a damaged file stays damaged until ClearCache
    }
    _lastLoadMissing = false;
    if (_loadListener) {
        _loadListener(kind, path);
    }
    std::shared_ptr<const T> loaded = (this->*load)(path);
    if (loaded) {
        cache.emplace(key, loaded);
    } else if (!_lastLoadMissing) {
        _failed.insert(std::move(failedKey));
    }
    return loaded;
}

std::shared_ptr<const TextResource> Resources::LoadText(std::string_view path) {
    return Remembered(_texts, "text", path, &Resources::LoadTextUncached);
}

std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view path) {
    return Remembered(_sprites, "sprite", path, &Resources::LoadSpriteUncached);
}

std::shared_ptr<const SpriteAtlas> Resources::LoadAtlas(std::string_view name) {
    return Remembered(_atlases, "atlas", name, &Resources::LoadAtlasUncached);
}

std::shared_ptr<const AudioClip> Resources::LoadAudioClip(std::string_view path) {
    return Remembered(_audioClips, "sound", path, &Resources::LoadAudioClipUncached);
}

std::shared_ptr<const FontResource> Resources::LoadFont(std::string_view path) {
    return Remembered(_fonts, "font", path, &Resources::LoadFontUncached);
}

std::shared_ptr<const TextResource> Resources::LoadTextUncached(std::string_view path) {
    const std::string key(path);
    if (const auto cached = _texts.find(key); cached != _texts.end()) {
        return cached->second;
    }
    const std::optional<std::string> normal = CheckedPath("text", path);
    if (!normal) {
        return nullptr;
    }
    const std::optional<Found> found = FindFile(*normal, kTextExtensions);
    if (!found) {
        LogMissing("text", path, kTextExtensions);
        return nullptr;
    }
    std::string text;
    std::string error;
    if (!ReadWholeFile(found->file, text, error)) {
        Log::Error("Resources: text " + Quoted(path) + " in " + Quoted(found->file) + ": " + error);
        return nullptr;
    }
    RemoveByteOrderMark(text);
    auto resource = std::make_shared<const TextResource>(key, found->file, std::move(text));
    _texts.emplace(key, resource);
    return resource;
}

std::shared_ptr<const Texture> Resources::LoadTextureFile(const std::filesystem::path& file,
                                                          std::string& error) {
    const std::string key = file.lexically_normal().generic_string();
    if (const auto cached = _texturesByFile.find(key); cached != _texturesByFile.end()) {
        return cached->second;
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(file, bytes, error)) {
        return nullptr;
    }
    if (!StartsWith(bytes, 0, "\x89PNG\r\n\x1A\n")) {
        // stb_image would happily decode a JPEG or BMP here; we ship PNG only.
        error = "not a PNG file (no PNG signature)";
        return nullptr;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "file too large to decode";
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    if (_sizesOnly || _decodeImagesAhead) {
        if (stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                  static_cast<int>(bytes.size()), &width, &height,
                                  &channels) == 0) {
            const char* reason = stbi_failure_reason();
            error = std::string("cannot read the PNG's size (") +
                    (reason ? reason : "unknown reason") + ")";
            return nullptr;
        }
    }
    if (_sizesOnly) {
        auto texture = std::make_shared<const Texture>(width, height, file);
        _texturesByFile.emplace(key, texture);
        return texture;
    }
    ++_imagesDecoded;
    std::shared_ptr<const Texture> texture;
    if (_decodeImagesAhead) {
        texture = std::make_shared<const Texture>(
            width, height, file, [bytes = std::move(bytes)] { return DecodePng(bytes); });
    } else {
        Texture::Decoded decoded = DecodePng(bytes);
        if (!decoded.error.empty()) {
            error = std::move(decoded.error);
            return nullptr;
        }
        texture = std::make_shared<const Texture>(std::move(decoded.pixels), decoded.width,
                                                  decoded.height, file);
    }
    _texturesByFile.emplace(key, texture);
    _decodedTextures.push_back(texture);
    return texture;
}

std::shared_ptr<const Sprite> Resources::LoadSpriteUncached(std::string_view path) {
    const std::string key(path);
    if (const auto cached = _sprites.find(key); cached != _sprites.end()) {
        return cached->second;
    }
    const std::optional<std::string> normal = CheckedPath("sprite", path);
    if (!normal) {
        return nullptr;
    }
    const std::optional<Found> found = FindFile(*normal, kImageExtensions);
    if (!found) {
        LogMissing("sprite", path, kImageExtensions);
        return nullptr;
    }
    std::string error;
    std::shared_ptr<const Texture> texture = LoadTextureFile(found->file, error);
    if (!texture) {
        Log::Error("Resources: sprite " + Quoted(path) + " in " + Quoted(found->file) + ": " +
                   error);
        return nullptr;
    }
    const PixelRect whole{0, 0, texture->Width(), texture->Height()};
    auto sprite = std::make_shared<const Sprite>(LastPart(*normal), std::move(texture), whole);
    _sprites.emplace(key, sprite);
    return sprite;
}

std::shared_ptr<const SpriteAtlas> Resources::LoadAtlasUncached(std::string_view name) {
    const std::string key(name);
    if (const auto cached = _atlases.find(key); cached != _atlases.end()) {
        return cached->second;
    }
    const std::optional<std::string> normalName = CheckedPath("atlas", name);
    if (!normalName) {
        return nullptr;
    }
    const std::string atlasPath = std::string(kAtlasFolder) + "/" + *normalName;
    const std::optional<Found> found = FindFile(atlasPath, kAtlasExtensions);
    if (!found) {
        LogMissing("atlas", atlasPath, kAtlasExtensions);
        return nullptr;
    }
    const auto fail = [&found](const std::string& problem) {
        Log::Error("Resources: atlas " + Quoted(found->file) + ": " + problem);
        return std::shared_ptr<const SpriteAtlas>();
    };

    std::string text;
    std::string error;
    if (!ReadWholeFile(found->file, text, error)) {
        return fail(error);
    }
    RemoveByteOrderMark(text);
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& parseError) {
        return fail(std::string("not valid JSON: ") + parseError.what());
    }
    if (!document.is_object()) {
        return fail("the top level is not an object");
    }
    const auto imageField = document.find("image");
    if (imageField == document.end()) {
        return fail("field \"image\" is missing");
    }
    if (!imageField->is_string()) {
        return fail("field \"image\" is not a string");
    }
    const auto spritesField = document.find("sprites");
    if (spritesField == document.end()) {
        return fail("field \"sprites\" is missing");
    }
    if (!spritesField->is_array()) {
        return fail("field \"sprites\" is not an array");
    }

    // The image is named relative to the json file; resolving it inside the json's own root
    // keeps an atlas and its picture together and the lookup inside the roots.
    const std::string& image = imageField->get_ref<const std::string&>();
    std::string imagePath;
    const fs::path relativeImage = fs::path(atlasPath).parent_path() / image;
    if (const std::string problem = PathProblem(relativeImage.string(), imagePath);
        !problem.empty() || fs::path(image).is_absolute()) {
        return fail("image " + Quoted(image) +
                    " refused: " + (problem.empty() ? std::string("it is absolute") : problem));
    }
    const fs::path imageFile = found->root / imagePath;
    std::error_code statError;
    if (!fs::is_regular_file(imageFile, statError)) {
        return fail("image " + Quoted(image) + " not found at " + Quoted(imageFile));
    }
    std::shared_ptr<const Texture> texture = LoadTextureFile(imageFile, error);
    if (!texture) {
        return fail("image " + Quoted(imageFile) + ": " + error);
    }

    std::vector<std::shared_ptr<const Sprite>> sprites;
    sprites.reserve(spritesField->size());
    std::unordered_map<std::string, std::size_t> firstIndexByName;
    for (std::size_t i = 0; i < spritesField->size(); ++i) {
        std::shared_ptr<const Sprite> sprite;
        if (const std::string problem =
                ReadAtlasSprite((*spritesField)[i], i, texture, imageFile, sprite);
            !problem.empty()) {
            return fail(problem);
        }
        const auto [previous, inserted] = firstIndexByName.emplace(sprite->Name(), i);
        if (!inserted) {
            return fail("sprite name " + Quoted(sprite->Name()) + " appears twice (sprites #" +
                        std::to_string(previous->second) + " and #" + std::to_string(i) + ")");
        }
        sprites.push_back(std::move(sprite));
    }
    auto atlas = std::make_shared<const SpriteAtlas>(key, found->file, std::move(texture),
                                                     std::move(sprites));
    _atlases.emplace(key, atlas);
    return atlas;
}

std::shared_ptr<const Sprite> Resources::LoadAtlasSprite(std::string_view atlas,
                                                         std::string_view sprite) {
    const std::shared_ptr<const SpriteAtlas> loaded = LoadAtlas(atlas);
    if (!loaded) {
        return nullptr;
    }
    std::shared_ptr<const Sprite> found = loaded->GetSprite(sprite);
    if (!found) {
        // A warning, not an error: callers fall back to another sprite on purpose.
        Log::Warning("Resources: atlas " + Quoted(atlas) + " (" + Quoted(loaded->File()) +
                     ") has no sprite " + Quoted(sprite));
    }
    return found;
}

std::shared_ptr<const AudioClip> Resources::LoadAudioClipUncached(std::string_view path) {
    const std::string key(path);
    if (const auto cached = _audioClips.find(key); cached != _audioClips.end()) {
        return cached->second;
    }
    const std::optional<std::string> normal = CheckedPath("sound", path);
    if (!normal) {
        return nullptr;
    }
    const std::optional<Found> found = FindFile(*normal, kAudioExtensions);
    if (!found) {
        LogMissing("sound", path, kAudioExtensions);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(found->file, bytes, error)) {
        Log::Error("Resources: sound " + Quoted(path) + " in " + Quoted(found->file) + ": " +
                   error);
        return nullptr;
    }
    const AudioFormat format =
        found->file.extension() == ".wav" ? AudioFormat::Wav : AudioFormat::Ogg;
    // Checking the header now reports a broken file at load, where the path is known, rather
    // than as a silent sound when it is first played.
    const bool headerOk = format == AudioFormat::Wav
                              ? StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")
                              : StartsWith(bytes, 0, "OggS");
    if (!headerOk) {
        Log::Error("Resources: sound " + Quoted(path) + " in " + Quoted(found->file) +
                   (format == AudioFormat::Wav ? ": not a WAV file (no RIFF/WAVE header)"
                                               : ": not an Ogg file (no OggS header)"));
        return nullptr;
    }
    auto made = std::make_shared<AudioClip>(key, found->file, format, std::move(bytes), _sizesOnly);
    if (_decodeSoundsAhead && !_sizesOnly) {
        made->DecodeInBackground();
    }
    std::shared_ptr<const AudioClip> clip = std::move(made);
    _audioClips.emplace(key, clip);
    return clip;
}

std::shared_ptr<const FontResource> Resources::LoadFontUncached(std::string_view path) {
    const std::string key(path);
    if (const auto cached = _fonts.find(key); cached != _fonts.end()) {
        return cached->second;
    }
    const std::optional<std::string> normal = CheckedPath("font", path);
    if (!normal) {
        return nullptr;
    }
    const std::optional<Found> found = FindFile(*normal, kFontExtensions);
    if (!found) {
        LogMissing("font", path, kFontExtensions);
        return nullptr;
    }
    std::vector<std::uint8_t> fontBytes;
    std::string error;
    if (!ReadWholeFile(found->file, fontBytes, error)) {
        Log::Error("Resources: font " + Quoted(path) + " in " + Quoted(found->file) + ": " + error);
        return nullptr;
    }
    // A damaged font is refused here, with its name, rather than crashing the rasteriser later.
    if (const std::string problem = FontCheck::Problem(fontBytes); !problem.empty()) {
        Log::Error("Resources: font " + Quoted(path) + " in " + Quoted(found->file) +
                   ": not a TrueType font the text renderer can read safely (" + problem + ")");
        return nullptr;
    }
    auto font = std::make_shared<const FontResource>(key, found->file, std::move(fontBytes));
    _fonts.emplace(key, font);
    return font;
}

bool Resources::Exists(std::string_view path) const {
    // Scene files ask about the same atlases hundreds of times as they load (every sprite
    // field names its atlas): a path found once is remembered, a missing one looked up again.
    if (_existing.contains(path)) {
        return true;
    }
    const std::optional<std::string> normal = CheckedPath("resource", path);
    if (!normal || !FindFile(*normal, kAllExtensions)) {
        return false;
    }
    _existing.emplace(path);
    return true;
}

void Resources::ClearCache() {
    _existing.clear();
    _texts.clear();
    _sprites.clear();
    _atlases.clear();
    _audioClips.clear();
    _fonts.clear();
    _texturesByFile.clear();
    _failed.clear();
    _reportedMissing.clear();
}

}  // namespace engine
