/*
 * Creates a uniquely named directory under TMPDIR, or under /tmp when that is unset.
 */
#include "tests/support/temp_directory.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempDirectory::TempDirectory()
    : path_(std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
            "/torvelik-test-XXXXXX") {
  // mkdtemp replaces the X's inside path_ itself.
  if (mkdtemp(path_.data()) == nullptr) throw std::runtime_error("mkdtemp");
}

TempDirectory::~TempDirectory() {
  std::filesystem::remove_all(path_);
}
