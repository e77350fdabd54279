// Real-time priority through rtkit, the system's real-time broker on the system D-Bus.
//
// A user without a real-time allowance of their own (RLIMIT_RTPRIO) may still be granted
// SCHED_FIFO for a thread by rtkit (org.freedesktop.RealtimeKit1). rtkit demands that the
// process limit the CPU time a real-time thread may take without blocking (RLIMIT_RTTIME) to at
// most its RTTimeUSecMax, and grants no priority above its MaxRealtimePriority. The bus is the
// one DBUS_SYSTEM_BUS_ADDRESS names (tests point it at a private bus), else the system's.
#pragma once

#include <sys/types.h>

// What asking for real-time priority came to.
enum class TRealTimeGrant {
  kGranted,   // the thread runs real-time
  kRefused,   // the system (or rtkit) said no
  kNoBroker,  // no rtkit answered on the system bus in time
};

// How long one request to rtkit may take in all, connecting included.
inline constexpr int kRtkitTimeoutMs = 500;

// Asks rtkit to run thread `tid` of this process at SCHED_FIFO `priority` (lowered to rtkit's
// most), lowering RLIMIT_RTTIME first as rtkit demands. Blocks for at most about `timeoutMs`;
// allocates (never call it from a thread that is already streaming). Any thread.
TRealTimeGrant AskRtkit(pid_t tid, int priority, int timeoutMs = kRtkitTimeoutMs);
