// Audio clip construction and names.
#include "engine/resources/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::string path, std::filesystem::path file, AudioFormat format,
                     std::vector<std::uint8_t> bytes)
    : _path(std::move(path)), _file(std::move(file)), _format(format), _bytes(std::move(bytes)) {}

std::string AudioClip::Name() const {
    const std::size_t slash = _path.find_last_of('/');
    return slash == std::string::npos ? _path : _path.substr(slash + 1);
}

std::string_view AudioClip::Extension() const {
    switch (_format) {
        case AudioFormat::Wav:
            return ".wav";
        case AudioFormat::Ogg:
            return ".ogg";
    }
    return "";
}

}  // namespace engine
