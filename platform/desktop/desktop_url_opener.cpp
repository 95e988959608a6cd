/*
 * Hands web addresses to an external program and remembers the pids of the processes it starts.
 * Ended children are collected at the next Open() or at destruction, so neither waits for a
 * running one.
 */
#include "platform/desktop/desktop_url_opener.h"

#include <vector>

#include "platform/desktop/child_process.h"

namespace ludo {
namespace {

class DesktopUrlOpener : public UrlOpener {
 public:
  DesktopUrlOpener(DebugLog& log, std::string program) : log_(log), program_(std::move(program)) {}

  // Children still running are left to end on their own; the system collects them when we exit.
  ~DesktopUrlOpener() override { CollectEnded(); }

  bool Open(std::string_view url, std::string* error) override {
    CollectEnded();
    std::string reason;
    // Checked before anything is started, so a refused address never reaches the program.
    if (!IsWebAddress(url)) {
      reason = "only http and https addresses are opened";
    } else if (auto child = SpawnChild({program_, std::string(url)}, false, &reason)) {
      children_.push_back(child->pid);
      return true;
    }
    log_.Warning("Cannot open address: " + reason);
    if (error) *error = reason;
    return false;
  }

 private:
  void CollectEnded() {
    // ChildEnded() collects as it tests, so the pids erased are those already reaped; running ones
    // stay listed.
    std::erase_if(children_, [](pid_t pid) {
      int exit_code = 0;
      return ChildEnded(pid, &exit_code);
    });
  }

  DebugLog& log_;
  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace

std::unique_ptr<UrlOpener> NewDesktopUrlOpener(DebugLog& log, std::string program) {
  return std::make_unique<DesktopUrlOpener>(log, std::move(program));
}

}  // namespace ludo
