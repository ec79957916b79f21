#pragma once
#include <QDialog>

class QTextBrowser;

// "Yardım": the user guide shown in the program's own viewer, for a computer without a program
// that opens the guide's document.
class TYardimForm : public QDialog {
    Q_OBJECT
public:
    TYardimForm(const QString& htmlDosyasi, QWidget* parent = nullptr);
    QTextBrowser* sayfa() const { return m_sayfa; }

private:
    QTextBrowser* m_sayfa;
};
