#pragma once

// Registers the access administration screens (terminals, door groups, authorizations,
// personnel, visitors, live movements, break tracking) with the main window's registry.
// Safe to call more than once.
namespace AccessEkranlari {
void kaydet();
}
