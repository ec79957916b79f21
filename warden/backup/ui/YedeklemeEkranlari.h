#pragma once

class QWidget;
class TYedeklemeForm;

// Registers the backup window (YedeklemeAC) and the automatic backup after every login.
// Safe to call more than once.
namespace YedeklemeEkranlari {
void kaydet();
// The one backup window of the run, created on first use with the given parent.
TYedeklemeForm* form(QWidget* parent);
} // namespace YedeklemeEkranlari
