#include <windows.h>

#include "plattform/buttons.h"
#include "plattform/forms.h"
#include "plattform/stdctrls.h"
#include "plattform/win32_intern.h"

// Before the form's window exists there is nothing to update; it is created from the state.

void TEdit::NativText() {
    if (Nativ != nullptr)
        ::SetWindowTextA(Win32::Fenster(*this), Text().c_str());
}

void TEdit::NativReadOnly() {
    if (Nativ != nullptr)
        ::SendMessageA(Win32::Fenster(*this), EM_SETREADONLY, ReadOnly() ? TRUE : FALSE, 0);
}

void TLabel::NativCaption() {
    if (Nativ != nullptr)
        ::SetWindowTextA(Win32::Fenster(*this), Caption().c_str());
}

void TBitBtn::NativEnabled() {
    if (Nativ == nullptr)
        return;
    const HWND fenster = Win32::Fenster(*this);
    auto* form = static_cast<Win32::TFormNativ*>(Owner().Nativ);
    if (!Enabled() && ::GetFocus() == fenster) {
        // A disabled button loses the focus: keep it on the form and give it back later.
        form->Fokus = fenster;
        ::SetFocus(form->Fenster);
    }
    ::EnableWindow(fenster, Enabled() ? TRUE : FALSE);
    if (Enabled() && form->Fokus == fenster && ::GetFocus() == form->Fenster)
        ::SetFocus(fenster);
}
