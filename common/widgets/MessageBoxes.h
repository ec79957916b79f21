#pragma once
#include <QString>
#include <functional>

class QWidget;

// The system's standard message boxes, in one place so every screen asks and refuses alike.
// Tests (and batch runs) install an interceptor that records each box and answers it, so that
// no modal box blocks an offscreen run.
namespace MessageBoxes {

enum class Kind { Confirm, Question, Refusal, Error, Warning, Information, YesNoCancel };
enum class Answer { Yes, No, Cancel };

struct Box {
    Kind kind;
    QString caption;
    QString text;
};

// Returns the answer to a Confirm/Question box (true = Yes); ignored for the others.
using Interceptor = std::function<bool(const Box&)>;
void setInterceptor(Interceptor interceptor);   // empty function: real boxes again
// Answers three-way boxes (askYesNoCancel). Without it a three-way box goes to the interceptor
// above: true is Yes, false is Cancel (nothing written, nothing dropped).
using AnswerInterceptor = std::function<Answer(const Box&)>;
void setAnswerInterceptor(AnswerInterceptor interceptor);

// Yes/No captioned "UYARI"; No is the default button. True on Yes.
bool confirm(QWidget* parent, const QString& text);
// Yes/No with its own caption, question icon, No as default. True on Yes.
bool question(QWidget* parent, const QString& caption, const QString& text);
// "Bu menüye giriş yetkiniz yok." captioned "Yetkisiz Kullanıcı", warning icon.
void refuse(QWidget* parent);
// The standard error display for a failed statement or operation (caption "Hata").
void showError(QWidget* parent, const QString& text);
// The error display as a check: shows error when !ok and returns ok, so a screen can write
//   if (!MessageBoxes::succeeded(this, model->select(), model->lastError().text())) return;
bool succeeded(QWidget* parent, bool ok, const QString& error);
// Yes/No/Cancel captioned "UYARI" (Yes is the default): used before a re-read would drop edits.
Answer askYesNoCancel(QWidget* parent, const QString& text);
// A warning box with the given caption (may be empty).
void warning(QWidget* parent, const QString& caption, const QString& text);
void information(QWidget* parent, const QString& caption, const QString& text);

extern const char* const RefusalText;     // "Bu menüye giriş yetkiniz yok."
extern const char* const RefusalCaption;  // "Yetkisiz Kullanıcı"
extern const char* const ConfirmCaption;  // "UYARI"

} // namespace MessageBoxes
