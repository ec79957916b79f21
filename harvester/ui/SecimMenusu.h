#pragma once
#include <functional>

class QAbstractItemModel;
class QAbstractItemView;

// The context menu of Harvester's lists with a 1/0 selection column: "Tümünü Seç",
// "Tümünü Kaldır", "Diğerlerini Seç" (all, none, invert). sonra runs after each change.
void secimMenusuKur(QAbstractItemView* view, QAbstractItemModel* model, int sutun, std::function<void()> sonra = {});

// The same three actions without the menu (tests, buttons).
enum class SecimIslemi { Tumu, Hicbiri, Tersi };
void secimUygula(QAbstractItemModel* model, int sutun, SecimIslemi islem);
