/*
 * Opens a file or link through QDesktopServices, unless a hook is installed, which then answers in
 * its place; the setter returns the replaced hook.
 */
#include "platform/ui/ShellOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace {
ShellOpenHook& Hook() {
  static ShellOpenHook hook;
  return hook;
}

bool IsLink(const std::string& target) {
  // rfind from position 0 tests only for a prefix, so only targets that start with these schemes
  // are treated as links.
  return target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0 || target.rfind("mailto:", 0) == 0;
}
}  // namespace

ShellOpenHook SetShellOpenHook(ShellOpenHook hook) {
  ShellOpenHook old = Hook();
  Hook() = std::move(hook);
  return old;
}

bool ShellOpen(const std::string& target) {
  if (Hook()) return Hook()(target);
  const QString text = QString::fromStdString(target);
  const QUrl url = IsLink(target) ? QUrl(text) : QUrl::fromLocalFile(QDir::current().absoluteFilePath(text));
  return QDesktopServices::openUrl(url);
}
