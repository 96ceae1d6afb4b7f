/*
 * Keeps a fixed-size vector of paths, most recent at the front, and mirrors it into QSettings in
 * one group under the given organization and application. ReadList loads the stored entries and
 * WriteList stores them. Add and Remove change the vector while keeping its length, then write at
 * once. GetDisplayName turns an entry into menu text with an accelerator number.
 */
#include "platform/ui/RecentFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace {

// "File1" .. "FileN".
QString EntryKey(int i) {
  // Entry i is stored under kEntryFormat with i + 1, so index 0 is "File1".
  return QString::fromStdString(core::ReplaceAll(CRecentFileList::kEntryFormat, "%d", core::FormatInt(i + 1)));
}

QString NativePath(const std::string& path) {
  // Makes the path absolute and normalised, so one file reached through different relative paths
  // counts as one entry.
  return QDir::cleanPath(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
}

}  // namespace

CRecentFileList::CRecentFileList(std::string organization, std::string application, int size)
    : m_strOrganization(std::move(organization)),
      m_strApplication(std::move(application)),
      m_entries(static_cast<std::size_t>(size > 0 ? size : 0)) {}

std::string CRecentFileList::GetEntry(int i) const {
  return i >= 0 && i < GetSize() ? m_entries[static_cast<std::size_t>(i)] : std::string();
}

int CRecentFileList::CountFilled() const {
  int n = 0;
  for (const auto& e : m_entries)
    if (!e.empty()) ++n;
  return n;
}

void CRecentFileList::ReadList() {
  QSettings settings(QString::fromStdString(m_strOrganization), QString::fromStdString(m_strApplication));
  settings.beginGroup(QString::fromUtf8(kSection));
  std::vector<std::string> read;
  for (int i = 0; i < GetSize(); ++i) {
    const std::string path = settings.value(EntryKey(i)).toString().toStdString();
    // Blank or missing keys are skipped, so gaps close up: with File1 and File3 set and File2
    // missing, they load as entries 0 and 1.
    if (!path.empty()) read.push_back(path);
  }
  settings.endGroup();
  std::fill(m_entries.begin(), m_entries.end(), std::string());
  std::copy(read.begin(), read.end(), m_entries.begin());
}

void CRecentFileList::WriteList() const {
  QSettings settings(QString::fromStdString(m_strOrganization), QString::fromStdString(m_strApplication));
  settings.beginGroup(QString::fromUtf8(kSection));
  for (int i = 0; i < GetSize(); ++i) {
    const std::string& path = m_entries[static_cast<std::size_t>(i)];
    // An empty entry's key is removed rather than stored blank, so the settings hold only real
    // paths.
    if (path.empty()) settings.remove(EntryKey(i));
    else settings.setValue(EntryKey(i), QString::fromStdString(path));
  }
  settings.endGroup();
  settings.sync();
}

void CRecentFileList::Add(const std::string& path) {
  if (path.empty() || m_entries.empty()) return;
  const std::string full = NativePath(path).toStdString();
  auto same = std::find(m_entries.begin(), m_entries.end(), full);
  // With no match the last entry is dropped, so the list keeps its size as the new path goes to
  // the front; a match is moved to the front instead.
  if (same == m_entries.end()) same = m_entries.end() - 1;
  m_entries.erase(same);
  m_entries.insert(m_entries.begin(), full);
  WriteList();
}

void CRecentFileList::Remove(int i) {
  if (i < 0 || i >= GetSize()) return;
  m_entries.erase(m_entries.begin() + i);
  // The empty string pushed at the end keeps the list at its full size.
  m_entries.push_back(std::string());
  WriteList();
}

std::string CRecentFileList::GetDisplayName(int i, int maxChars) const {
  const std::string path = GetEntry(i);
  if (path.empty()) return std::string();
  QString shown = QDir::toNativeSeparators(QString::fromStdString(path));
  // With maxChars 40, "/srv/alpha/beta/gamma/delta/epsilon/marks.dat" has 45 characters and
  // becomes "/srv/.../marks.dat"; if even that is too long, only the file name is left.
  if (shown.size() > maxChars) {
    const QFileInfo info(QString::fromStdString(path));
    const QString name = info.fileName();
    const QStringList folders = info.absolutePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString head = QStringLiteral("/");
    if (!folders.isEmpty()) head += folders.first() + QLatin1Char('/');
    shown = head + QStringLiteral("...") + QLatin1Char('/') + name;
    if (shown.size() > maxChars) shown = name;
  }
  // Doubling & keeps it literal in menu text, where a single & marks the accelerator that the "&1"
  // prefix sets.
  shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return (QLatin1Char('&') + QString::number(i + 1) + QLatin1Char(' ') + shown).toStdString();
}
