// Double-quoted text for messages.
#include "engine/text/Quoted.h"

namespace engine {

// Built by appending: GCC 12 at -O3 gives a false -Wrestrict for "literal" + std::string&&.
std::string Quoted(const std::filesystem::path& text) {
    std::string quoted;
    quoted.reserve(text.native().size() + 2);
    quoted += '"';
    quoted += text.native();
    quoted += '"';
    return quoted;
}

}  // namespace engine
