// The standalone program zandori.
#include "drivers/standalone_main.h"

int main(int argc, char* argv[]) {
  return StandaloneMain(argc, argv);
}
