/*
 * Answers the desktop's light or dark preference from a test override when one is set, or else by
 * asking the freedesktop settings portal over the session bus with a short blocking call.
 */
#include "platform/ui/SystemAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>

namespace velvorin {

namespace {
// Kept as a function-local static so it exists before first use; an empty function means the
// portal is asked.
std::function<std::optional<TSystemThemeKind>()>& Override() {
  static std::function<std::optional<TSystemThemeKind>()> query;
  return query;
}

// Unwraps the nested variants the portal's Read answers with.
QVariant Unwrap(QVariant Value) {
  // The portal's answer may be wrapped in several layers of D-Bus variants; each pass of the loop
  // strips one until a plain value remains.
  while (Value.canConvert<QDBusVariant>() && Value.userType() == qMetaTypeId<QDBusVariant>())
    Value = Value.value<QDBusVariant>().variant();
  return Value;
}

std::optional<TSystemThemeKind> QueryPortal() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return std::nullopt;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
  call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
  // A desktop without the portal must not hold up start-up.
  const QDBusMessage reply = bus.call(call, QDBus::Block, 500);
  // An error reply, a timeout or an empty answer all count as no service.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
  bool ok = false;
  const uint scheme = Unwrap(reply.arguments().first()).toUInt(&ok);
  if (!ok) return std::nullopt;
  // The portal's values are 1 for dark and 2 for light; 0 or any other number means no preference.
  switch (scheme) {
    case 1: return TSystemThemeKind::Dark;
    case 2: return TSystemThemeKind::Light;
    default: return TSystemThemeKind::Unspecified;
  }
}
}  // namespace

std::optional<TSystemThemeKind> GetSystemThemeKind() {
  // A set override answers alone, even when it returns nothing, and the portal is then not asked.
  if (Override()) return Override()();
  return QueryPortal();
}

void SetSystemAppearanceQuery(std::function<std::optional<TSystemThemeKind>()> Query) {
  Override() = std::move(Query);
}

}  // namespace velvorin
