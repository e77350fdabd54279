// zanhost's entry: the options, then the host's run (platform/host/host_run.h).
#include <cstdio>
#include <string>

#include "platform/host/host_run.h"

int main(int argc, char** argv) {
  THostOptions options;
  std::string error;
  if (!ParseHostOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "zanhost: %s\n%s", error.c_str(), HostUsage());
    return kHostBadInput;
  }
  if (options.help) {
    std::fputs(HostUsage(), stdout);
    return kHostDone;
  }
  return RunHost(options);
}
