#pragma once
// Shared pieces of the offscreen tests of the access screens.
#include "AccessTestVerisi.h"
#include "MessageBoxes.h"
#include "KuralliTablo.h"
#include "LiveTableModel.h"
#include "ModelChain.h"
#include "RecordNavigator.h"

#include <QLineEdit>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

class QWidget;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

// The offscreen application of every test; message boxes are recorded and answered instead of shown.
class UygulamaOrtami : public ::testing::Environment {
public:
    void SetUp() override;
    static QList<MessageBoxes::Box>& kutular();
    static bool& cevap();   // the answer to questions (Yes by default)
};

// Saves a picture of the screen for looking at (build folder's "ekranlar", named after the screen).
bool resimKaydet(QWidget* w, const QString& ad);
// Captions of the visible columns in their shown order.
QStringList gorunenBasliklar(QTableView* grid);
// The text a cell shows (through its delegate) in the column with this caption; "<yok>" when absent.
QString hucre(QTableView* grid, int satir, const QString& baslik);
QStringList sutun(QTableView* grid, const QString& baslik);
// Typing into a line edit (Turkish letters included, which key clicks cannot send).
void yaz(QLineEdit* e, const QString& metin);
void tikla(RecordNavigator* nav, RecordNavigator::Button b);

// Settings files of these tests live in a folder of their own.
class AyarKlasoru {
public:
    AyarKlasoru();
    QString oku(const char* bolum, const char* anahtar);
    QString dosya(const QString& ad) const { return m_dir.filePath(ad); }

private:
    QTemporaryDir m_dir;
};
