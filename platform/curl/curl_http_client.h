// The HttpClient of the desktop (and later Android): libcurl's multi interface, polled once a frame.
#pragma once

#include <memory>

#include "platform/http_client.h"

namespace ludo {

// A new client with its own connection pool. Every transfer follows up to 30 redirects, speaks only
// http and https (redirects included), and has no overall time limit.
std::unique_ptr<HttpClient> NewCurlHttpClient();

}  // namespace ludo
