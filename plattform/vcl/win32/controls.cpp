#include <windows.h>

#include <algorithm>
#include <map>

#include "buttons.h"
#include "forms.h"
#include "intern.h"
#include "stdctrls.h"
#include "win32/breit.h"

// Before the form's window exists there is nothing to update; it is created from the state.

void TEdit::NativText(const std::string& text) {
    if (Nativ != nullptr)
        ::SetWindowTextW(Win32::Fenster(*this), Breit(text).c_str());
}

void TEdit::NativReadOnly() {
    if (Nativ != nullptr)
        ::SendMessageW(Win32::Fenster(*this), EM_SETREADONLY, ReadOnly() ? TRUE : FALSE, 0);
}

namespace {

constexpr DWORD Bildwechsel = 15; // milliseconds: about one screen refresh

struct TBeschriftung {
    WNDPROC Original = nullptr;
    // The caption as Windows draws it, made from the label's only when it is drawn or asked
    // for: a loop of the engine sets a new caption on every block.
    std::wstring Text;
    bool TextVeraltet = false;
    // A new caption is painted once it has stood for a screen refresh, or when the message
    // loop waits: a run over sooner paints only its last one.
    bool Ausstehend = false;
    DWORD Seit = 0; // when the caption that waits to be painted was set
};

std::map<HWND, TBeschriftung>& Beschriftungen() {
    static std::map<HWND, TBeschriftung> beschriftungen;
    return beschriftungen;
}

TLabel* LabelVon(HWND fenster) {
    return dynamic_cast<TLabel*>(
        reinterpret_cast<TControl*>(::GetWindowLongPtrW(fenster, GWLP_USERDATA)));
}

void Zeichnen(HWND fenster, const TLabel& label, const std::wstring& text) {
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(fenster, &ps);
    RECT rahmen;
    ::GetClientRect(fenster, &rahmen);
    const auto pinsel = reinterpret_cast<HBRUSH>(
        ::SendMessageW(::GetParent(fenster), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                       reinterpret_cast<LPARAM>(fenster)));
    ::FillRect(dc, &rahmen, pinsel != nullptr ? pinsel : ::GetSysColorBrush(COLOR_BTNFACE));
    const HGDIOBJ alt =
        ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(fenster, WM_GETFONT, 0, 0)));
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rahmen,
                DT_LEFT | DT_TOP | DT_NOPREFIX | (label.WordWrap ? DT_WORDBREAK : DT_SINGLELINE));
    ::SelectObject(dc, alt);
    ::EndPaint(fenster, &ps);
}

LRESULT CALLBACK LabelProzedur(HWND fenster, UINT nachricht, WPARAM w, LPARAM l) {
    auto eintrag = Beschriftungen().find(fenster);
    if (eintrag == Beschriftungen().end())
        return ::DefWindowProcW(fenster, nachricht, w, l);
    const WNDPROC original = eintrag->second.Original;
    const TLabel* label = LabelVon(fenster);
    if (label != nullptr && eintrag->second.TextVeraltet) {
        eintrag->second.Text = Breit(label->Caption());
        eintrag->second.TextVeraltet = false;
    }
    const std::wstring& text = eintrag->second.Text;
    if (label != nullptr) {
        switch (nachricht) {
        case WM_PAINT:
            Zeichnen(fenster, *label, text);
            return 0;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(text.size());
        case WM_GETTEXT: {
            if (w == 0)
                return 0;
            const size_t n = std::min(text.size(), static_cast<size_t>(w) - 1);
            auto* ziel = reinterpret_cast<wchar_t*>(l);
            text.copy(ziel, n);
            ziel[n] = L'\0';
            return static_cast<LRESULT>(n);
        }
        default:
            break;
        }
    }
    if (nachricht == WM_NCDESTROY)
        Beschriftungen().erase(eintrag);
    return ::CallWindowProcW(original, fenster, nachricht, w, l);
}

void Neuzeichnen(HWND fenster, TBeschriftung& b) {
    ::InvalidateRect(fenster, nullptr, FALSE);
    b.Ausstehend = false;
}

} // namespace

void Win32::LabelEinrichten(HWND fenster, const std::string& text) {
    TBeschriftung& b = Beschriftungen()[fenster];
    b.Text = Breit(text);
    b.Original = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(fenster, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LabelProzedur)));
}

void Win32::BeschriftungenNachtragen(bool alle) {
    const DWORD jetzt = ::GetTickCount();
    for (auto& [fenster, b] : Beschriftungen())
        if (b.Ausstehend && (alle || jetzt - b.Seit >= Bildwechsel))
            Neuzeichnen(fenster, b);
}

void TLabel::NativCaption() {
    if (Nativ == nullptr)
        return;
    const HWND fenster = Win32::Fenster(*this);
    auto eintrag = Beschriftungen().find(fenster);
    if (eintrag == Beschriftungen().end())
        return;
    TBeschriftung& b = eintrag->second;
    b.TextVeraltet = true;
    if (!b.Ausstehend) {
        b.Ausstehend = true;
        b.Seit = ::GetTickCount();
    }
}

void TBitBtn::NativEnabled() {
    if (Nativ == nullptr)
        return;
    const HWND fenster = Win32::Fenster(*this);
    // A button that becomes unavailable hands the focus on before it goes, so that the
    // keyboard keeps working; a disabled window would drop it.
    if (!Enabled() && ::GetFocus() == fenster)
        ::SetFocus(Win32::NaechstesFokusziel(::GetParent(fenster), fenster));
    ::EnableWindow(fenster, Enabled() ? TRUE : FALSE);
}
