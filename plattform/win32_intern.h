// Between the Win32 parts of the class library.
#pragma once

#include <windows.h>

#include <map>

class TControl;
class TForm;

namespace Win32 {

// Control IDs start above IDOK and IDCANCEL, which the dialog keys send.
inline constexpr int ErsteId = 100;

// A form's window with the fonts its controls use; destroyed with the form.
struct TFormNativ {
    HWND Fenster = nullptr;
    std::map<int, HFONT> Schriften; // by height
    HWND Fokus = nullptr;           // the control that held the focus last
    ~TFormNativ();
};

HWND Fenster(const TControl& control);
HWND Fenster(const TForm& form);

// The zero-size window that carries the task-bar entry and owns the forms and error boxes.
HWND Anwendungsfenster();

} // namespace Win32
