#include "plattform/stdctrls.h"

void TEdit::SetText(const std::string& text) {
    if (text == FText)
        return;
    FText = text;
    NativText(); // the native control's own change report finds the text already held
    if (OnChange)
        OnChange(this);
}

void TEdit::TextGeaendert(const std::string& text) {
    if (text == FText)
        return;
    FText = text;
    if (OnChange)
        OnChange(this);
}

void TEdit::SetReadOnly(bool readOnly) {
    FReadOnly = readOnly;
    NativReadOnly();
}

void TLabel::SetCaption(const std::string& caption) {
    FCaption = caption;
    NativCaption();
}
