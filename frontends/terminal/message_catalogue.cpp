/*
 * Finds the catalogue directory from where the running binary lies and makes it the source of the
 * program's translations.
 */
#include "frontends/terminal/message_catalogue.h"

#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <string>

namespace {

std::string LocaleDirectory(const char* installedLocaleDir) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path binary = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    // For /opt/t/bin/torvelik this tries /opt/t/bin/locale, then /opt/t/bin/../share/locale; the
    // first existing directory wins.
    for (const fs::path& candidate :
         {binary.parent_path() / "locale", binary.parent_path() / ".." / "share" / "locale"})
      if (fs::is_directory(candidate, error)) return candidate.string();
  }
  return installedLocaleDir;
}

}  // namespace

void UseMessageCatalogue(const char* installedLocaleDir) {
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  bindtextdomain("torvelik", LocaleDirectory(installedLocaleDir).c_str());
  textdomain("torvelik");
}
