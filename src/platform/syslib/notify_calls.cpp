// libnotify's entry points, and the GLib functions used with it (see
// shared_library.h): desktop notifications. GLib comes in with libnotify.
#include <libnotify/notify.h>

#include "platform/syslib/libraries.h"

// Defines the libnotify and GLib functions used for notifications as forwarders that find the real
// ones at run time. GLib needs no SharedLibrary of its own: dlsym on libnotify's handle also
// searches the libraries it depends on, so g_free is found the same way as notify_init. The
// addresses are kept after each forwarder's first call.
sl::SharedLibrary& sl::notifyLibrary() {
  static SharedLibrary& lib = SharedLibrary::named(SL_NOTIFY_SONAME);
  return lib;
}

namespace {
sl::SharedLibrary& notify() { return sl::notifyLibrary(); }
}  // namespace

// Arguments and results pass through untouched, so the libraries' ownership rules still hold: a
// string from g_filename_to_uri is released with g_free, and an error with g_clear_error. A name
// that cannot be found ends the program at that function's first call, not when the library opens.
SL_FORWARD(notify(), gboolean, notify_init, (const char* appName), (appName))
SL_FORWARD(notify(), gboolean, notify_is_initted, (void), ())
SL_FORWARD(notify(), NotifyNotification*, notify_notification_new,
           (const char* summary, const char* body, const char* icon), (summary, body, icon))
SL_FORWARD(notify(), gboolean, notify_notification_update,
           (NotifyNotification * n, const char* summary, const char* body, const char* icon), (n, summary, body, icon))
SL_FORWARD(notify(), void, notify_notification_clear_hints, (NotifyNotification * n), (n))
SL_FORWARD(notify(), void, notify_notification_set_urgency, (NotifyNotification * n, NotifyUrgency urgency),
           (n, urgency))
SL_FORWARD(notify(), void, notify_notification_set_hint, (NotifyNotification * n, const char* key, GVariant* value),
           (n, key, value))
SL_FORWARD(notify(), gboolean, notify_notification_show, (NotifyNotification * n, GError** error), (n, error))
SL_FORWARD(notify(), gboolean, notify_notification_close, (NotifyNotification * n, GError** error), (n, error))

SL_FORWARD(notify(), gboolean, g_main_context_iteration, (GMainContext * context, gboolean mayBlock),
           (context, mayBlock))
SL_FORWARD(notify(), gchar*, g_filename_to_uri, (const gchar* filename, const gchar* hostname, GError** error),
           (filename, hostname, error))
SL_FORWARD(notify(), void, g_free, (gpointer mem), (mem))
SL_FORWARD(notify(), void, g_clear_error, (GError * *error), (error))
SL_FORWARD(notify(), void, g_object_unref, (gpointer object), (object))
SL_FORWARD(notify(), GVariant*, g_variant_new_string, (const gchar* string), (string))
