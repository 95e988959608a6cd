// Whether a PNG file decodes, every pixel of it, to a picture of the given sides. Call it only after
// the sides have been checked against a limit: the decode holds width x height x 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ludo::account {

bool DecodesToPicture(const unsigned char* png, std::size_t size, std::uint32_t width, std::uint32_t height);

}  // namespace ludo::account
