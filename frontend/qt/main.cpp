// Drel on Linux.
#include "frontend/qt/application.h"
#include "frontend/qt/start_up.h"
#include "window/front_end.h"

int main(int argc, char** argv) {
  drel::qt::KeepStandardStreamsOpen();
  if (const auto status = drel::qt::AnswerTheCommandLine(argc, argv)) return *status;
  // The toolkit sees the program's name alone, so none of its own options (platform, plugins,
  // style sheets, geometry) can be given.
  int toolkitArgc = argc > 0 ? 1 : 0;
  return drel::qt::RunDrel(toolkitArgc, argv, drel::SeededRandomValues());
}
