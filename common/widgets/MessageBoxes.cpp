/*
 * Shows every standard box through one show() function. Error and warning text is first passed
 * through HataCevirisi::goster. The text is then either handed to the installed interceptor or
 * shown as a modal QMessageBox with Turkish button labels. Both interceptors live in
 * function-local statics, so one installed affects every later box in the process until an empty
 * function replaces it.
 */
#include "MessageBoxes.h"

#include "HataCevirisi.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace MessageBoxes {

const char* const RefusalText = "Bu menüye giriş yetkiniz yok.";
const char* const RefusalCaption = "Yetkisiz Kullanıcı";
const char* const ConfirmCaption = "UYARI";

namespace {
Interceptor& interceptor() {
    static Interceptor i;
    return i;
}
AnswerInterceptor& answerInterceptor() {
    static AnswerInterceptor i;
    return i;
}

bool show(QWidget* parent, Kind kind, const QString& caption, const QString& shown) {
    // The system's and the driver's English inside an error or a warning is put in Turkish.
    const QString text = kind == Kind::Error || kind == Kind::Warning ? HataCevirisi::goster(shown) : shown;
    // The interceptor receives the already converted text, and its return value is passed back for
    // every kind, not only for questions.
    if (interceptor()) return interceptor()(Box{kind, caption, text});
    switch (kind) {
    case Kind::Confirm:
    case Kind::Question: {
        QMessageBox box(kind == Kind::Confirm ? QMessageBox::Warning : QMessageBox::Question, caption, text,
                        QMessageBox::Yes | QMessageBox::No, parent);
        // No is the default, so Enter answers No.
        box.setDefaultButton(QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Evet"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Hayır"));
        return box.exec() == QMessageBox::Yes;
    }
    case Kind::Error:
        QMessageBox::critical(parent, caption, text);
        // Shown without an interceptor, boxes that offer no choice return false.
        return false;
    case Kind::Refusal:
    case Kind::Warning:
        QMessageBox::warning(parent, caption, text);
        return false;
    case Kind::Information:
        QMessageBox::information(parent, caption, text);
        return false;
    case Kind::YesNoCancel:
        // A YesNoCancel kind reaching show() shows nothing and returns false.
        break;   // askYesNoCancel shows its own box
    }
    return false;
}
} // namespace

void setInterceptor(Interceptor i) { interceptor() = std::move(i); }
void setAnswerInterceptor(AnswerInterceptor i) { answerInterceptor() = std::move(i); }

Answer askYesNoCancel(QWidget* parent, const QString& text) {
    const Box b{Kind::YesNoCancel, QString::fromUtf8(ConfirmCaption), text};
    if (answerInterceptor()) return answerInterceptor()(b);
    // The answer interceptor takes precedence; the plain one can only give Yes or Cancel, never
    // No.
    if (interceptor()) return interceptor()(b) ? Answer::Yes : Answer::Cancel;
    QMessageBox box(QMessageBox::Warning, b.caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and closing the window both give Cancel; any result other than Yes or No also falls
    // to Cancel below.
    box.setEscapeButton(QMessageBox::Cancel);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Evet"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Hayır"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("İptal"));
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

bool succeeded(QWidget* parent, bool ok, const QString& error) {
    // ok passes through unchanged, so the call can wrap the operation itself.
    if (!ok) showError(parent, error);
    return ok;
}

bool confirm(QWidget* parent, const QString& text) {
    return show(parent, Kind::Confirm, QString::fromUtf8(ConfirmCaption), text);
}
bool question(QWidget* parent, const QString& caption, const QString& text) {
    return show(parent, Kind::Question, caption, text);
}
void refuse(QWidget* parent) {
    // Refusal is not one of the translated kinds, so its fixed text is shown as it is.
    show(parent, Kind::Refusal, QString::fromUtf8(RefusalCaption), QString::fromUtf8(RefusalText));
}
void showError(QWidget* parent, const QString& text) { show(parent, Kind::Error, QStringLiteral("Hata"), text); }
void warning(QWidget* parent, const QString& caption, const QString& text) {
    show(parent, Kind::Warning, caption, text);
}
void information(QWidget* parent, const QString& caption, const QString& text) {
    show(parent, Kind::Information, caption, text);
}

} // namespace MessageBoxes
