#pragma once
// A fresh folder under /tmp for one test's files, removed with everything in it.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace marionette::testing {

class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/marionette-test-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace marionette::testing
