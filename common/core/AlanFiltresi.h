#pragma once
#include <QList>
#include <QString>

// An in-memory grid filter described by field names, so that core logic can build it (tested
// without widgets) and a screen hands it to its grid (GridFilterProxy::setFieldFilter). The top
// level joins groups with AND, a group joins its conditions with OR. LIKE patterns take "%" and
// "_" and compare by the Turkish case rules; >= and <= compare numbers as numbers.
struct AlanKosulu {
    enum Islem { Esit, BuyukEsit, KucukEsit, Benzer };
    QString alan;
    Islem islem = Esit;
    QString deger;
    bool operator==(const AlanKosulu&) const = default;
};
using AlanKosulGrubu = QList<AlanKosulu>;

struct AlanFiltresi {
    bool etkin = false;   // off: every row is shown
    QList<AlanKosulGrubu> gruplar;
    bool operator==(const AlanFiltresi&) const = default;
};
