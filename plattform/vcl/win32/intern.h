// Between the Win32 parts of the class library.
#pragma once

#include <windows.h>

#include <map>
#include <string>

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

// Where the focus goes when the control that holds it becomes unavailable: the next control in
// tab order that takes input (an available button, an edit that may be written), else the
// first control in tab order.
HWND NaechstesFokusziel(HWND form, HWND von);

// Labels paint their caption themselves and answer WM_GETTEXT with it, so that a new
// caption costs no call into the window system; repaints of a label that changes quickly
// are spread to one per screen refresh.
void LabelEinrichten(HWND fenster, const std::string& text);
// Asks for the repaint of every label whose caption changed since it was last painted;
// with alle false only of those whose new caption has waited a screen refresh.
void BeschriftungenNachtragen(bool alle);

// The zero-size window that carries the task-bar entry and owns the forms and error boxes.
HWND Anwendungsfenster();
void AnwendungMinimieren();
void AnwendungWiederherstellen();

HINSTANCE Instanz();
// The icon MAINICON, or the system's application icon when the program has none.
HICON Symbol();
void KlasseAnmelden(const wchar_t* name, WNDPROC prozedur);

// How the main form shows the first time: as the process was asked to start.
extern int FormZeigeart;

// Runs a window's handling of one message; whatever it raises goes to the error box and
// never through the window procedure.
LRESULT Behandelt(HWND fenster, UINT nachricht, WPARAM w, LPARAM l,
                  bool (*handhaben)(HWND, UINT, WPARAM, LPARAM, LRESULT&));

} // namespace Win32
