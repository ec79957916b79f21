#pragma once
#include "Hakkinda.h"

#include <QDialog>

class QTextBrowser;

// "Yardım → Hakkında": program, version, database server and the libraries' licences.
class THakkindaForm : public QDialog {
    Q_OBJECT
public:
    THakkindaForm(const HakkindaBilgisi& bilgi, QWidget* parent = nullptr);
    QString metin() const;   // the text shown (tests read it)

private:
    QTextBrowser* m_metin;
};
