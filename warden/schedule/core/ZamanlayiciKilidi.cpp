/*
 * Puts the lock named "zamanlayici" in the settings file's folder; al() only forwards to it.
 */
#include "ZamanlayiciKilidi.h"

#include <QFileInfo>

ZamanlayiciKilidi::ZamanlayiciKilidi(const QString& ayarDosyasi)
    : m_kilit(QFileInfo(ayarDosyasi).absolutePath(), QStringLiteral("zamanlayici")) {}

bool ZamanlayiciKilidi::al() { return m_kilit.al(); }
