// libcurl (and the one libssl call HttpsClient makes), loaded on the first request instead of at
// program start. libcurl brings some thirty shared libraries (TLS, Kerberos, LDAP, SSH, HTTP/2,
// IDN...) whose loading and relocation every run paid before its first line, though only the
// online login talks to a server: a bot battle or a first frame has no use for them.
#pragma once

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <string>

namespace engine {

struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_version_info) version_info = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&SSL_CTX_get_cert_store) ssl_ctx_get_cert_store = nullptr;

    /// Loads the libraries and initialises libcurl, once for the whole run (any thread); nullptr
    /// when that failed, with the reason (the same every call) in `error`.
    [[nodiscard]] static const CurlLibrary* Load(std::string& error);
};

}  // namespace engine
