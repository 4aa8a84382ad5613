// Address checks: an address passed as valid is what curl will reach, with no credentials.
#include <curl/curl.h>

#include "engine/net/http.hpp"
#include "fuzz/fuzz_check.hpp"

namespace fuzz {

void url(std::string_view input) {
    if (!eng::valid_http_url(input)) return;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would fail
    // as control bytes.
    for (char c : input) FUZZ_CHECK(static_cast<unsigned char>(c) > 32 && c != 127, "no blank or control byte");
    eng::HttpRequest r;
    r.url = std::string(input);
    FUZZ_CHECK(eng::http_unsendable(r).empty(), "a valid address can be sent");
    CURLU* u = curl_url();
    FUZZ_CHECK(curl_url_set(u, CURLUPART_URL, r.url.c_str(), 0) == CURLUE_OK, "curl reads the address");
    char* scheme = nullptr;
    char* host = nullptr;
    char* user = nullptr;
    char* password = nullptr;
    curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(u, CURLUPART_HOST, &host, 0);
    // The return code tells whether the part is present; the text itself is not looked at.
    const bool has_user = curl_url_get(u, CURLUPART_USER, &user, 0) == CURLUE_OK;
    const bool has_password = curl_url_get(u, CURLUPART_PASSWORD, &password, 0) == CURLUE_OK;
    // Copied so that curl's strings and handle can be released before the checks below, which
    // throw on failure in the corpus replay. A part curl did not give stays null and becomes empty
    // text.
    const std::string s = scheme ? scheme : "", h = host ? host : "";
    curl_free(scheme);
    curl_free(host);
    curl_free(user);
    curl_free(password);
    curl_url_cleanup(u);
    FUZZ_CHECK(s == "http" || s == "https", "only http and https");
    FUZZ_CHECK(!h.empty(), "a host");
    FUZZ_CHECK(!has_user && !has_password, "no credentials");
}

}  // namespace fuzz
