/*
 * Keeps a list of paths under one key of a per-user INI file, each path stored as a byte array.
 * Reading and writing open the same settings, and a write replaces the whole list.
 */
#include "qt/RecentPictures.h"

#include <QByteArray>
#include <QSettings>
#include <QVariant>
#include <QVariantList>

namespace quillane {
namespace {

constexpr const char* kRecentKey = "recentPictures";

QSettings UserSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "quillane", "quillane");
}

}  // namespace

std::vector<std::filesystem::path> ReadRecentPictures() {
    std::vector<std::filesystem::path> pictures;
    for (const QVariant& entry : UserSettings().value(kRecentKey).toList()) {
        const QByteArray bytes = entry.toByteArray();
        // A missing key reads as an empty list; an entry without bytes is skipped.
        if (!bytes.isEmpty()) pictures.emplace_back(bytes.toStdString());
    }
    return pictures;
}

void WriteRecentPictures(const std::vector<std::filesystem::path>& pictures) {
    QVariantList entries;
    for (const std::filesystem::path& picture : pictures) entries.append(QByteArray::fromStdString(picture.string()));
    QSettings settings = UserSettings();
    settings.setValue(kRecentKey, entries);
    settings.sync();
}

}  // namespace quillane
