// The entry of the module that holds libcurl's fetcher.
#include "vast/curl_fetcher.h"

extern "C" game::Fetcher* tapsum_make_curl_fetcher() { return new game::vast::CurlFetcher(); }
