// Opening libcurl and libssl by their sonames and looking up the functions HttpsClient calls.
#include "engine/platform/CurlLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {

using shared_library::Find;
using shared_library::Open;

// The sonames of the libraries the headers belong to (libcurl 7.x/8.x, OpenSSL 3).
constexpr const char* kCurlName = "libcurl.so.4";
constexpr const char* kSslName = "libssl.so.3";

bool LoadInto(CurlLibrary& lib, std::string& error) {
    void* curl = Open(kCurlName, error);
    void* ssl = curl != nullptr ? Open(kSslName, error) : nullptr;
    if (ssl == nullptr) {
        return false;
    }
    // The libraries stay loaded to the end of the run: transfers may end on the worker thread
    // while the program exits.
    const bool found =
        Find(curl, kCurlName, "curl_global_init", lib.global_init, error) &&
        Find(curl, kCurlName, "curl_version_info", lib.version_info, error) &&
        Find(curl, kCurlName, "curl_easy_init", lib.easy_init, error) &&
        Find(curl, kCurlName, "curl_easy_setopt", lib.easy_setopt, error) &&
        Find(curl, kCurlName, "curl_easy_getinfo", lib.easy_getinfo, error) &&
        Find(curl, kCurlName, "curl_easy_strerror", lib.easy_strerror, error) &&
        Find(curl, kCurlName, "curl_easy_cleanup", lib.easy_cleanup, error) &&
        Find(curl, kCurlName, "curl_slist_append", lib.slist_append, error) &&
        Find(curl, kCurlName, "curl_slist_free_all", lib.slist_free_all, error) &&
        Find(curl, kCurlName, "curl_multi_init", lib.multi_init, error) &&
        Find(curl, kCurlName, "curl_multi_add_handle", lib.multi_add_handle, error) &&
        Find(curl, kCurlName, "curl_multi_remove_handle", lib.multi_remove_handle, error) &&
        Find(curl, kCurlName, "curl_multi_perform", lib.multi_perform, error) &&
        Find(curl, kCurlName, "curl_multi_info_read", lib.multi_info_read, error) &&
        Find(curl, kCurlName, "curl_multi_poll", lib.multi_poll, error) &&
        Find(curl, kCurlName, "curl_multi_cleanup", lib.multi_cleanup, error) &&
        Find(ssl, kSslName, "SSL_CTX_get_cert_store", lib.ssl_ctx_get_cert_store, error);
    if (!found) {
        return false;
    }
    if (lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = "libcurl could not be initialised";
        return false;
    }
    return true;
}

}  // namespace

const CurlLibrary* CurlLibrary::Load(std::string& error) {
    return shared_library::LoadOnce(&LoadInto, error);
}

}  // namespace engine
