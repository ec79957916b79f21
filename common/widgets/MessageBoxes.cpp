#include "MessageBoxes.h"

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

bool show(QWidget* parent, Kind kind, const QString& caption, const QString& text) {
    if (interceptor()) return interceptor()(Box{kind, caption, text});
    switch (kind) {
    case Kind::Confirm:
    case Kind::Question: {
        QMessageBox box(kind == Kind::Confirm ? QMessageBox::Warning : QMessageBox::Question, caption, text,
                        QMessageBox::Yes | QMessageBox::No, parent);
        box.setDefaultButton(QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Evet"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Hayır"));
        return box.exec() == QMessageBox::Yes;
    }
    case Kind::Error:
        QMessageBox::critical(parent, caption, text);
        return false;
    case Kind::Refusal:
    case Kind::Warning:
        QMessageBox::warning(parent, caption, text);
        return false;
    case Kind::Information:
        QMessageBox::information(parent, caption, text);
        return false;
    }
    return false;
}
} // namespace

void setInterceptor(Interceptor i) { interceptor() = std::move(i); }

bool confirm(QWidget* parent, const QString& text) {
    return show(parent, Kind::Confirm, QString::fromUtf8(ConfirmCaption), text);
}
bool question(QWidget* parent, const QString& caption, const QString& text) {
    return show(parent, Kind::Question, caption, text);
}
void refuse(QWidget* parent) {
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
