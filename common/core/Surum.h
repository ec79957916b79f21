#pragma once
#include <QString>

// Version data compiled in from CMake. name: "FileVersion" or "FileDescription"; "" otherwise.
// programPath is accepted for the calling shape; every program carries its own data.
QString SurumBilgisiAl(const QString& programPath, const QString& name);
// Each program registers its FileDescription once at start ("Warden", "Gatekeeper" ...).
void SurumBilgisiKaydet(const QString& description);
// True when a running process (from /proc) has this image name, compared without case.
bool ProgramCalisiyorMu(const QString& imageName);
