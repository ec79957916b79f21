#pragma once

// The scheduled tasks in the main window: the tasks (and their timer) are made after the login
// and run as long as the program does; activating the main window starts the timer; the
// command AC_OtomatikIslemler opens "Zamanlanmış Görevler".
namespace ZamanlamaEkranlari {
void kaydet();
} // namespace ZamanlamaEkranlari
