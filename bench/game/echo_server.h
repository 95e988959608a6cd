// A bare Boost.Beast WebSocket echo server: every binary frame goes straight back. The ceiling our
// game server is measured against (same library, same single network thread, no protocol work).
#pragma once

#include <cstdint>

namespace ludo::bench {

// Serves on 127.0.0.1:`port` (0: a free one) until killed. Writes "listening on 127.0.0.1:PORT\n"
// to standard output first. Does not return.
[[noreturn]] void RunEchoServer(std::uint16_t port);

}  // namespace ludo::bench
