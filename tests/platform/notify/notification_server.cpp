// A small desktop notification service for the tests: it owns the
// notification service's bus name on the session bus it is started on and
// writes every call it gets, one JSON object a line, to the file named by
// its argument. Its first line is {"ready": true}, once it owns the name.
#include <gio/gio.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// GDBus checks each incoming call against this description before onCall runs, so the signatures
// here and the format strings there must agree. An unlisted method or wrong argument types never
// reach the handler.
constexpr const char* kInterface = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  </interface>
</node>)";

std::string recordFile;
// The last id handed out. It is raised before use, so ids start at 1, and 0 stays free to mean
// "replaces nothing" in a Notify call.
guint32 lastId = 0;

void record(const nlohmann::json& j) {
  // The stream lives for this one statement, so the line is written out and the file closed before
  // the caller goes on. A test reading the file after its call has returned finds the whole line.
  std::ofstream(recordFile, std::ios::app) << j.dump() << "\n";
}

// Turns a hint into the matching JSON type, so that a test can compare it with a plain value: a
// byte of 1 becomes the number 1. Other types become GLib's text form with the type in it, such as
// "uint32 5".
nlohmann::json hintValue(GVariant* v) {
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_STRING)) return g_variant_get_string(v, nullptr);
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_BYTE)) return g_variant_get_byte(v);
  // gboolean is an int, so without the cast the record would hold 1 or 0 instead of true or false.
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_BOOLEAN)) return static_cast<bool>(g_variant_get_boolean(v));
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT32)) return g_variant_get_int32(v);
  gchar* text = g_variant_print(v, TRUE);
  std::string s = text;
  // g_variant_print hands over its buffer, which is copied into s before it is freed.
  g_free(text);
  return s;
}

// Answers the calls of the interface above. Each branch completes the invocation once, as its last
// step, because returning a value gives the invocation up. Notify and CloseNotification are
// recorded before that, so the line is in the file by the time the caller has its reply.
void onCall(GDBusConnection* connection, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant* params, GDBusMethodInvocation* invocation, gpointer) {
  const std::string m = method;
  if (m == "GetCapabilities") {
    const gchar* caps[] = {"body", "icon-static", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
  } else if (m == "GetServerInformation") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "test-server", "tests", "1", "1.2"));
  } else if (m == "Notify") {
    const gchar *app, *icon, *summary, *body;
    guint32 replaces = 0;
    gint32 timeout = 0;
    GVariantIter* actions = nullptr;
    GVariantIter* hints = nullptr;
    // The & strings point into params and must not be freed. The two arrays come back as new
    // iterators, which are freed below.
    g_variant_get(params, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints, &timeout);
    nlohmann::json h = nlohmann::json::object();
    const gchar* key = nullptr;
    // g_variant_iter_loop frees the previous value on each pass, so this starts as null, and the
    // loop must neither unref it nor break out early.
    GVariant* value = nullptr;
    while (g_variant_iter_loop(hints, "{&sv}", &key, &value)) h[key] = hintValue(value);
    g_variant_iter_free(actions);
    g_variant_iter_free(hints);
    // A replacing call keeps the id it names and leaves the counter alone: after id 2, replacing 1
    // returns 1, and the next new notification gets 3.
    const guint32 id = replaces ? replaces : ++lastId;
    record({{"method", "Notify"}, {"app_name", app}, {"replaces_id", replaces}, {"app_icon", icon},
            {"summary", summary}, {"body", body}, {"hints", h}, {"expire_timeout", timeout}, {"id", id}});
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
  } else if (m == "CloseNotification") {
    guint32 id = 0;
    g_variant_get(params, "(u)", &id);
    record({{"method", "CloseNotification"}, {"id", id}});
    g_dbus_connection_emit_signal(connection, nullptr, "/org/freedesktop/Notifications",
                                  "org.freedesktop.Notifications", "NotificationClosed", g_variant_new("(uu)", id, 3u),
                                  nullptr);
    // The method has no out arguments, so a null value sends an empty reply.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: notification_server RECORD_FILE\n");
    return 2;
  }
  // Set before the main loop runs, because the ready line is already written from a callback.
  recordFile = argv[1];
  GError* error = nullptr;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, &error);
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!node || !bus) {
    std::fprintf(stderr, "notification_server: %s\n", error ? error->message : "no session bus");
    return 1;
  }
  static const GDBusInterfaceVTable vtable = {onCall, nullptr, nullptr, {}};
  // The object is registered before the name is asked for, so a client that sees the name on the
  // bus finds calls answered.
  if (!g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0], &vtable, nullptr,
                                         nullptr, &error)) {
    std::fprintf(stderr, "notification_server: %s\n", error->message);
    return 1;
  }
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  // The first callback runs once the name is owned and writes the line the tests wait for. The
  // second runs when the name is lost or can't be had, and ends the program by quitting the loop,
  // which is passed as user data.
  g_bus_own_name_on_connection(
      bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, gpointer) { record({{"ready", true}}); },
      [](GDBusConnection*, const gchar*, gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); }, loop,
      nullptr);
  g_main_loop_run(loop);
  return 0;
}
