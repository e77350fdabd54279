// Real-time priority through rtkit, against a fake rtkit on a private D-Bus: granted (within
// rtkit's most priority, with RLIMIT_RTTIME lowered first), refused, and no broker (no bus, a
// bus without rtkit, an rtkit or a bus that never answers), each within a bounded time.
#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/kernel/rtkit.h"
#include "platform/kernel/thread_queue.h"

// Declared so posix_spawnp can hand dbus-daemon this process's own environment.
extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The maximum priority the fake rtkit reports. Ask requests 80, so a granted request recorded as
// 20 shows the requester lowered its priority to rtkit's limit.
constexpr int kMostPriority = 20;
// The fake's RTTimeUSecMax; after a grant the test expects the RLIMIT_RTTIME hard limit to be at
// most 200000 µs.
constexpr int64_t kMostRtTimeUs = 200000;

// A private message bus (dbus-daemon) in a temporary folder, ended with the object.
class TPrivateBus {
 public:
  TPrivateBus() {
    // The folder is named by pid, so test processes running at once do not share a socket; it is
    // removed again in the destructor.
    folder = fs::temp_directory_path() / ("zan_bus_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    address = "unix:path=" + (folder / "bus").string();
    // A custom bus that listens on the folder's socket with EXTERNAL authentication and allows
    // every user to own any name and send or receive anything, so the fake may take rtkit's
    // well-known name.
    std::ofstream(folder / "bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        << "<busconfig><type>custom</type><listen>" << address << "</listen>"
        << "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
        << "<allow own=\"*\"/><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
        << "</policy></busconfig>\n";
    const std::string config = "--config-file=" + (folder / "bus.conf").string();
    const char* argv[] = {"dbus-daemon", config.c_str(), "--nofork", "--nopidfile", nullptr};
    // posix_spawnp searches PATH for dbus-daemon. On failure daemon is left 0, Running() returns
    // false and SetUp skips the test.
    if (posix_spawnp(&daemon, "dbus-daemon", nullptr, nullptr, const_cast<char**>(argv), environ) !=
        0) {
      daemon = 0;
      return;
    }
    // Polls up to 500 × 10 ms = 5 s for the socket file; it returns either way, and Running()
    // reports whether the socket appeared.
    for (int i = 0; i < 500 && !fs::exists(folder / "bus"); ++i) std::this_thread::sleep_for(10ms);
  }
  ~TPrivateBus() {
    if (daemon > 0) {
      kill(daemon, SIGTERM);
      waitpid(daemon, nullptr, 0);
    }
    fs::remove_all(folder);
  }
  // Both are needed: a spawned daemon that never created its socket is not usable.
  bool Running() const { return daemon > 0 && fs::exists(folder / "bus"); }

  fs::path folder;
  std::string address;
  pid_t daemon = 0;
};

// rtkit's part on the bus: owns its name and answers its properties and MakeThreadRealtime
// by granting (recording the thread and priority), refusing, or never answering.
class TFakeRtkit {
 public:
  enum Mode { kGrant, kRefuse, kSilent };

  // The constructor registers on the bus and asks for rtkit's name with DO_NOT_QUEUE, so it either
  // becomes primary owner at once or owned stays false. The serving thread is started only when
  // the name is owned.
  TFakeRtkit(const std::string& address, Mode mode) : mode(mode) {
    DBusError error;
    dbus_error_init(&error);
    connection = dbus_connection_open_private(address.c_str(), &error);
    if (connection && dbus_bus_register(connection, &error)) {
      owned = dbus_bus_request_name(connection, "org.freedesktop.RealtimeKit1",
                                    DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                    &error) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    }
    dbus_error_free(&error);
    if (owned) server = std::thread([this] { Serve(); });
  }
  ~TFakeRtkit() {
    // stop is set before the join; Serve checks it at least every 10 ms, the read_write timeout. A
    // private libdbus connection must be closed before its last unref.
    stop = true;
    if (server.joinable()) server.join();
    if (connection) {
      dbus_connection_close(connection);
      dbus_connection_unref(connection);
    }
  }

  bool owned = false;
  // Atomic because the server thread writes these and the test thread reads them.
  std::atomic<uint64_t> tid{0};
  std::atomic<uint32_t> priority{0};

 private:
  void Serve() {
    // read_write returns false once the connection is gone, which also ends the loop.
    while (!stop && dbus_connection_read_write(connection, 10)) {
      while (DBusMessage* message = dbus_connection_pop_message(connection)) {
        // kSilent pops and drops every incoming call without a reply, so the caller can only end
        // on its own timeout.
        if (mode != kSilent) Answer(message);
        dbus_message_unref(message);
      }
    }
  }

  void Answer(DBusMessage* message) {
    DBusMessage* reply = nullptr;
    // Properties.Get answers RTTimeUSecMax with an int64 variant; any other property name gets
    // kMostPriority as an int32 variant. The interface argument is read but not checked.
    if (dbus_message_is_method_call(message, DBUS_INTERFACE_PROPERTIES, "Get")) {
      const char* interface = nullptr;
      const char* name = nullptr;
      dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                            DBUS_TYPE_INVALID);
      reply = dbus_message_new_method_return(message);
      DBusMessageIter top, variant;
      dbus_message_iter_init_append(reply, &top);
      if (std::string(name) == "RTTimeUSecMax") {
        const dbus_int64_t value = kMostRtTimeUs;
        dbus_message_iter_open_container(&top, DBUS_TYPE_VARIANT, "x", &variant);
        dbus_message_iter_append_basic(&variant, DBUS_TYPE_INT64, &value);
      } else {
        const dbus_int32_t value = kMostPriority;
        dbus_message_iter_open_container(&top, DBUS_TYPE_VARIANT, "i", &variant);
        dbus_message_iter_append_basic(&variant, DBUS_TYPE_INT32, &value);
      }
      dbus_message_iter_close_container(&top, &variant);
    } else if (dbus_message_is_method_call(message, "org.freedesktop.RealtimeKit1",
                                           "MakeThreadRealtime")) {
      dbus_uint64_t t = 0;
      dbus_uint32_t p = 0;
      dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT64, &t, DBUS_TYPE_UINT32, &p,
                            DBUS_TYPE_INVALID);
      // The thread and priority are recorded before choosing grant or refusal, so the refusal test
      // can still check which thread asked.
      tid = t;
      priority = p;
      reply = mode == kGrant ? dbus_message_new_method_return(message)
                             : dbus_message_new_error(message, DBUS_ERROR_ACCESS_DENIED,
                                                      "Operation not permitted");
    }
    // Messages that are neither call, such as signals from the bus, get no reply.
    if (!reply) return;
    dbus_connection_send(connection, reply, nullptr);
    dbus_message_unref(reply);
  }

  const Mode mode;
  DBusConnection* connection = nullptr;
  std::atomic<bool> stop{false};
  std::thread server;
};

class Rtkit : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!bus.Running()) GTEST_SKIP() << "dbus-daemon is missing: run scripts/setup";
    // A grant lowers RLIMIT_RTTIME, so the limit is saved here for TearDown. libdbus takes the
    // system bus address from DBUS_SYSTEM_BUS_ADDRESS, which points the code under test at the
    // private bus.
    getrlimit(RLIMIT_RTTIME, &savedRtTime);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    setrlimit(RLIMIT_RTTIME, &savedRtTime);
  }

  // Asks from a fresh thread, as a device thread does; its thread id and the time it took.
  TRealTimeGrant Ask(pid_t& tid, std::chrono::milliseconds& took, int timeoutMs = 2000) {
    TRealTimeGrant grant{};
    const auto start = std::chrono::steady_clock::now();
    // Asking from a new thread gives a thread id other than the main one. The join happens before
    // grant and tid are read, and took includes creating the thread.
    std::thread([&] {
      tid = gettid();
      // 80 is above kMostPriority, so the granted value shows the clamp.
      grant = AskRtkit(tid, 80, timeoutMs);
    }).join();
    took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
    return grant;
  }

  TPrivateBus bus;
  rlimit savedRtTime{};
};

TEST_F(Rtkit, GrantsWithinItsMostPriorityOnceTheRealTimeLimitIsSet) {
  TFakeRtkit rtkit(bus.address, TFakeRtkit::kGrant);
  ASSERT_TRUE(rtkit.owned);
  pid_t tid = 0;
  std::chrono::milliseconds took{};
  EXPECT_EQ(Ask(tid, took), TRealTimeGrant::kGranted);
  EXPECT_EQ(rtkit.tid.load(), static_cast<uint64_t>(tid));
  EXPECT_EQ(rtkit.priority.load(), static_cast<uint32_t>(kMostPriority));
  rlimit limit{};
  getrlimit(RLIMIT_RTTIME, &limit);
  EXPECT_LE(limit.rlim_max, static_cast<rlim_t>(kMostRtTimeUs));
  EXPECT_LE(limit.rlim_cur, limit.rlim_max);
}

TEST_F(Rtkit, ARefusalIsToldApartFromNoBroker) {
  TFakeRtkit rtkit(bus.address, TFakeRtkit::kRefuse);
  ASSERT_TRUE(rtkit.owned);
  pid_t tid = 0;
  std::chrono::milliseconds took{};
  EXPECT_EQ(Ask(tid, took), TRealTimeGrant::kRefused);
  EXPECT_EQ(rtkit.tid.load(), static_cast<uint64_t>(tid));
}

// No bus, a bus without rtkit, an rtkit that never answers and a bus that takes the
// connection but never speaks: no broker, within the time-out.
TEST_F(Rtkit, WithoutAnAnsweringBrokerItGivesUpInTime) {
  // A plain socket that listens but never accepts or writes: a client's connect succeeds through
  // the backlog, yet no authentication reply ever comes, which is the "mute bus" case.
  const fs::path mute = bus.folder / "mute";
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  // where is zero-initialised and the copy stops one byte short, so sun_path stays terminated.
  std::strncpy(where.sun_path, mute.c_str(), sizeof(where.sun_path) - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&where), sizeof(where)), 0);
  ASSERT_EQ(listen(listener, 4), 0);

  struct Case {
    const char* what;
    std::string address;
    bool silentRtkit;
  };
  const Case cases[] = {
      {"no bus", "unix:path=" + (bus.folder / "nothing").string(), false},
      {"no rtkit", bus.address, false},
      {"a silent rtkit", bus.address, true},
      {"a mute bus", "unix:path=" + mute.string(), false},
  };
  for (const Case& c : cases) {
    setenv("DBUS_SYSTEM_BUS_ADDRESS", c.address.c_str(), 1);
    std::unique_ptr<TFakeRtkit> rtkit;
    // The silent fake joins the real private bus for this case only and is destroyed at the end of
    // the iteration, so later cases see no rtkit.
    if (c.silentRtkit) rtkit = std::make_unique<TFakeRtkit>(bus.address, TFakeRtkit::kSilent);
    pid_t tid = 0;
    std::chrono::milliseconds took{};
    // 300 ms time-out, checked against a 1500 ms bound, so every path must give up well within the
    // time-out.
    EXPECT_EQ(Ask(tid, took, 300), TRealTimeGrant::kNoBroker) << c.what;
    EXPECT_LT(took, 1500ms) << c.what;
  }
  // Only the descriptor is closed; the socket file goes with the bus folder.
  close(listener);
}

// Switched off, a thread is not lifted and nobody is asked.
TEST_F(Rtkit, LiftingSwitchedOffAsksNobody) {
  TFakeRtkit rtkit(bus.address, TFakeRtkit::kGrant);
  // The switch is set back before the checks. kRefused together with a recorded tid of 0 shows
  // that no MakeThreadRealtime reached the fake.
  AllowTimeCriticalPriority(false);
  TRealTimeGrant grant{};
  std::thread([&] { grant = LiftThisThread(); }).join();
  AllowTimeCriticalPriority(true);
  EXPECT_EQ(grant, TRealTimeGrant::kRefused);
  EXPECT_EQ(rtkit.tid.load(), 0u);
}

}  // namespace
