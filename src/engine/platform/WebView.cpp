// Address checks and the xdg-open hand-off.
#include "engine/platform/WebView.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/ServiceProcess.h"

namespace engine {
namespace {

// `prefix` must be in lower case, since only the characters of `text` are lowered before
// comparing.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The size test must come first: std::equal walks the whole prefix and would read past the end
    // of a shorter `text`.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char wanted, char got) {
               // std::tolower is undefined for negative values, which a plain char may hold.
               return std::tolower(static_cast<unsigned char>(got)) == wanted;
           });
}

}  // namespace

bool WebView::IsOpenableUrl(std::string_view url) {
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    // Refuses control bytes, space and DEL anywhere in the address; bytes from 0x80 up, as in
    // UTF-8, pass.
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
    if (!clean) {
        return false;
    }
    const std::string_view rest = url.substr(schemeLength);
    // With no path, query or fragment this is npos, and substr then takes all of `rest`.
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, hostEnd);
    // The host part after any "user@" must name something.
    const std::size_t at = authority.rfind('@');
    const std::string_view host =
        at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

bool WebView::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning(
            "WebView: not opened: only http:// and https:// addresses with a host and "
            "no spaces are opened");
        return false;
    }
    // The check above ensures the argument starts with "http", so xdg-open cannot take it for an
    // option.
    return ServiceProcess::Start({"xdg-open", std::string(url)});
}

}  // namespace engine
