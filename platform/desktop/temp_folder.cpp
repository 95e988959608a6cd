/*
 * Makes a uniquely named folder for a test, writes files into it and deletes the whole tree at the
 * end.
 */
#include "platform/desktop/temp_folder.h"

#include <stdlib.h>

#include <fstream>

namespace ludo {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ludo-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, hence the writable string. On failure path_ stays empty,
  // and the destructor then removes nothing.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::string& text,
                              bool executable) const {
  std::string path = File(name);
  // The stream is a temporary, so the file is closed by the end of this statement. A script still
  // open for writing could not be executed on Linux.
  std::ofstream(path, std::ios::binary) << text;
  if (executable) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
  }
  return path;
}

}  // namespace ludo
