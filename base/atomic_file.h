// WriteFileAtomically: replaces a file's content all at once. The text goes to PATH.tmp (created with
// `mode`), is flushed to disk, and the temporary file is renamed over PATH, so a crash or a full disk
// leaves either the old file or the new one, never half of one. On failure the temporary file is
// removed and PATH is untouched.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace ludo {

bool WriteFileAtomically(const std::string& path, std::string_view text, mode_t mode);

}  // namespace ludo
