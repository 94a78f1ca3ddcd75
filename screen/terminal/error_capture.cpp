/*
 * Points descriptor 2 at an in-memory file, then restores it and copies out what gathered;
 * collected_ at -1 means inactive.
 */
#include "screen/terminal/error_capture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

void ErrorCapture::Begin() {
  if (collected_ >= 0) return;
  std::fflush(stderr);
  collected_ = memfd_create("torvelik-stderr", MFD_CLOEXEC);
  if (collected_ < 0) return;
  // Numbers from 3 up keep the copy off the standard descriptors.
  original_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (original_ < 0 || dup2(collected_, STDERR_FILENO) < 0) {
    close(collected_);
    if (original_ >= 0) close(original_);
    collected_ = original_ = -1;
  }
}

void ErrorCapture::Release() {
  if (collected_ < 0) return;
  std::fflush(stderr);
  dup2(original_, STDERR_FILENO);
  close(original_);
  // Writes through descriptor 2 moved this shared offset to the end.
  lseek(collected_, 0, SEEK_SET);
  char buffer[4096];
  for (ssize_t n; (n = read(collected_, buffer, sizeof buffer)) > 0;) {
    // One write may take only part of the block.
    for (ssize_t done = 0; done < n;) {
      const ssize_t written =
          write(STDERR_FILENO, buffer + done, static_cast<std::size_t>(n - done));
      if (written <= 0) break;
      done += written;
    }
  }
  close(collected_);
  collected_ = original_ = -1;
}
