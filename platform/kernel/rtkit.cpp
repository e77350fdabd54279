// Asking rtkit for real-time priority over a private connection to the system D-Bus.
//
// Each request opens its own connection and closes it again, so nothing of the bus stays in
// the process. Every step waits for its answer for what is left of one deadline, the bus's
// authentication and greeting (Hello) included, so a bus that hangs costs at most the time-out.
// rtkit's properties are read through org.freedesktop.DBus.Properties.Get; an error from the bus
// (no such name, time-out) means no broker, an error from MakeThreadRealtime a refusal.
#include "platform/kernel/rtkit.h"

#include <dbus/dbus.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr char kDefaultSystemBus[] = "unix:path=/var/run/dbus/system_bus_socket";
constexpr char kRtkitName[] = "org.freedesktop.RealtimeKit1";
constexpr char kRtkitPath[] = "/org/freedesktop/RealtimeKit1";

using Clock = std::chrono::steady_clock;

// One private connection to the bus, closed at the end; calls share one deadline.
class TBusCall {
 public:
  explicit TBusCall(int timeoutMs) : deadline(Clock::now() + std::chrono::milliseconds(timeoutMs)) {
    dbus_error_init(&error);
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    connection = dbus_connection_open_private(address ? address : kDefaultSystemBus, &error);
    dbus_error_free(&error);
    if (connection) dbus_connection_set_exit_on_disconnect(connection, FALSE);
  }
  ~TBusCall() {
    if (connection) {
      dbus_connection_close(connection);
      dbus_connection_unref(connection);
    }
    dbus_error_free(&error);
  }
  TBusCall(const TBusCall&) = delete;
  TBusCall& operator=(const TBusCall&) = delete;

  // Greets the bus, as its first message must; false when it does not answer in time. The
  // library would wait for the bus's authentication without limit, so that is driven here.
  bool Hello() {
    if (!connection) return false;
    while (!dbus_connection_get_is_authenticated(connection)) {
      const int left = LeftMs();
      if (left <= 0 || !dbus_connection_get_is_connected(connection)) return false;
      dbus_connection_read_write(connection, left);
    }
    DBusMessage* reply = Call(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                           DBUS_INTERFACE_DBUS, "Hello"));
    if (reply) dbus_message_unref(reply);
    return reply != nullptr;
  }

  // Sends `message` (taking it) and waits for its reply; null on an error or time-out, whose
  // name `error` then holds.
  DBusMessage* Call(DBusMessage* message) {
    if (!message) return nullptr;
    dbus_error_free(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, message,
                                                                   std::max(LeftMs(), 1), &error);
    dbus_message_unref(message);
    return reply;
  }

  // rtkit's integer property `name`; false when it gave none.
  bool Property(const char* name, int64_t& value) {
    DBusMessage* message =
        dbus_message_new_method_call(kRtkitName, kRtkitPath, DBUS_INTERFACE_PROPERTIES, "Get");
    const char* interface = kRtkitName;
    dbus_message_append_args(message, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                             DBUS_TYPE_INVALID);
    DBusMessage* reply = Call(message);
    if (!reply) return false;
    const bool read = ReadInteger(reply, value);
    dbus_message_unref(reply);
    return read;
  }

  // Asks for real-time priority; true when granted.
  bool MakeThreadRealtime(uint64_t tid, uint32_t priority) {
    DBusMessage* message =
        dbus_message_new_method_call(kRtkitName, kRtkitPath, kRtkitName, "MakeThreadRealtime");
    dbus_message_append_args(message, DBUS_TYPE_UINT64, &tid, DBUS_TYPE_UINT32, &priority,
                             DBUS_TYPE_INVALID);
    DBusMessage* reply = Call(message);
    if (reply) dbus_message_unref(reply);
    return reply != nullptr;
  }

  // True when the last call failed because nobody answered: no such name, or the time-out.
  bool Unanswered() const {
    return dbus_error_has_name(&error, DBUS_ERROR_SERVICE_UNKNOWN) ||
           dbus_error_has_name(&error, DBUS_ERROR_NAME_HAS_NO_OWNER) ||
           dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY) ||
           dbus_error_has_name(&error, DBUS_ERROR_TIMEOUT) ||
           dbus_error_has_name(&error, DBUS_ERROR_TIMED_OUT) ||
           dbus_error_has_name(&error, DBUS_ERROR_DISCONNECTED);
  }

 private:
  int LeftMs() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<int64_t>(left.count(), 0));
  }

  // The integer inside a variant reply (int32, uint32 or int64).
  static bool ReadInteger(DBusMessage* reply, int64_t& value) {
    DBusMessageIter top, variant;
    if (!dbus_message_iter_init(reply, &top) ||
        dbus_message_iter_get_arg_type(&top) != DBUS_TYPE_VARIANT) {
      return false;
    }
    dbus_message_iter_recurse(&top, &variant);
    switch (dbus_message_iter_get_arg_type(&variant)) {
      case DBUS_TYPE_INT32: {
        dbus_int32_t v;
        dbus_message_iter_get_basic(&variant, &v);
        value = v;
        return true;
      }
      case DBUS_TYPE_UINT32: {
        dbus_uint32_t v;
        dbus_message_iter_get_basic(&variant, &v);
        value = v;
        return true;
      }
      case DBUS_TYPE_INT64: {
        dbus_int64_t v;
        dbus_message_iter_get_basic(&variant, &v);
        value = v;
        return true;
      }
      default:
        return false;
    }
  }

  const Clock::time_point deadline;
  DBusConnection* connection = nullptr;
  DBusError error;
};

// Lowers RLIMIT_RTTIME to at most `most` microseconds, as rtkit demands.
bool LimitRealTime(int64_t most) {
  rlimit limit{};
  if (getrlimit(RLIMIT_RTTIME, &limit) != 0) return false;
  const auto cap = static_cast<rlim_t>(std::max<int64_t>(most, 1));
  if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > cap) limit.rlim_max = cap;
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
  }
  return setrlimit(RLIMIT_RTTIME, &limit) == 0;
}

}  // namespace

TRealTimeGrant AskRtkit(pid_t tid, int priority, int timeoutMs) {
  TBusCall bus(timeoutMs);
  if (!bus.Hello()) return TRealTimeGrant::kNoBroker;
  int64_t most = 0, rtTime = 0;
  if (!bus.Property("MaxRealtimePriority", most) || !bus.Property("RTTimeUSecMax", rtTime)) {
    return bus.Unanswered() ? TRealTimeGrant::kNoBroker : TRealTimeGrant::kRefused;
  }
  if (most < 1 || !LimitRealTime(rtTime)) return TRealTimeGrant::kRefused;
  const auto granted = static_cast<uint32_t>(std::clamp<int64_t>(priority, 1, most));
  if (bus.MakeThreadRealtime(static_cast<uint64_t>(tid), granted)) return TRealTimeGrant::kGranted;
  return bus.Unanswered() ? TRealTimeGrant::kNoBroker : TRealTimeGrant::kRefused;
}
