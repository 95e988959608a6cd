// Exchange: one request to a server under test through the client's real HTTP stack (libcurl),
// waited for; for tests that read a server's own answers to check what a screen shows.
#pragma once

#include <optional>

#include "platform/http_client.h"

namespace ludo::testing {

// Sends `request` and waits for its answer (a failed transfer is an answer, with transfer_failed
// set). nullopt when none came within `seconds`; the transfer is then cancelled.
std::optional<HttpResponse> Exchange(HttpRequest request, double seconds = 30);

}  // namespace ludo::testing
