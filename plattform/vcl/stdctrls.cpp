#include "stdctrls.h"

void TEdit::SetText(const std::string& text) {
    if (text == FText)
        return;
    // A native control reports the new text itself, through TextGeaendert, before this
    // returns; without one the report is made here. Either way the change runs one path.
    NativText(text);
    TextGeaendert(text);
}

void TEdit::TextGeaendert(const std::string& text) {
    if (text == FText)
        return;
    FText = text;
    if (OnChange)
        OnChange(this);
}

void TEdit::SetReadOnly(bool readOnly) {
    if (readOnly == FReadOnly)
        return;
    FReadOnly = readOnly;
    NativReadOnly();
}

void TLabel::SetCaption(const std::string& caption) {
    FCaption = caption;
    NativCaption();
}
