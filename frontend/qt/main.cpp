// Drel on Linux.
#include "frontend/qt/application.h"
#include "game/random_source.h"

int main(int argc, char** argv) {
  drel::RandomSource source;
  return drel::qt::RunDrel(argc, argv, [&source] { return source.Next(); });
}
