// Loads a library by its bare name, as a program that trusts the default search order does:
//   load_by_name NAME   status 0 if it was loaded
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  return LoadLibraryA(argv[1]) != nullptr ? 0 : 1;
}
