#include <exception>
#include <string>

#include "frontends/web/web_options.h"
#include "screen/console.h"
#include "screen/web/web_backend.h"
#include "shell/main_program.h"

// The page passes its address's search part as the one argument.
int main(int argc, char** argv) {
  const WebOptions options = ParseWebOptions(argc > 1 ? argv[1] : "");
  if (!options.problem.empty()) WebBackend::ShowNotice(options.problem.c_str());
  WebBackend web({options.monochrome, options.speed, options.mute});
  // The program's end leaves the blank screen; a key or click starts it again from the title.
  while (true) {
    AttachBackend(web);
    try {
      MainProgram();
    } catch (const std::exception& e) {
      WebBackend::ShowNotice((std::string("Het spel liep vast: ") + e.what()).c_str());
      return 1;
    }
    WebBackend::WaitForRestart();
  }
}
