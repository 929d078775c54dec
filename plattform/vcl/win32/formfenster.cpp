// The form's window: its window procedure, the scaling to the screen's density and the
// creation of its controls.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "buttons.h"
#include "forms.h"
#include "intern.h"
#include "stdctrls.h"
#include "win32/breit.h"

namespace Win32 {

TFormNativ::~TFormNativ() {
    if (Fenster != nullptr)
        ::DestroyWindow(Fenster);
    for (auto& [hoehe, schrift] : Schriften)
        ::DeleteObject(schrift);
}

HWND Fenster(const TControl& control) {
    return static_cast<HWND>(control.Nativ);
}

HWND Fenster(const TForm& form) {
    auto* nativ = static_cast<TFormNativ*>(form.Nativ);
    return nativ != nullptr ? nativ->Fenster : nullptr;
}

namespace {

bool NimmtEingaben(HWND fenster) {
    const LONG stil = ::GetWindowLongW(fenster, GWL_STYLE);
    if ((stil & WS_TABSTOP) == 0 || !::IsWindowVisible(fenster) || !::IsWindowEnabled(fenster))
        return false;
    wchar_t klasse[16] = {};
    ::GetClassNameW(fenster, klasse, 16);
    return !(lstrcmpiW(klasse, L"Edit") == 0 && (stil & ES_READONLY) != 0);
}

} // namespace

HWND NaechstesFokusziel(HWND form, HWND von) {
    // The children are in tab order: it is their order of creation.
    for (HWND f = ::GetWindow(von, GW_HWNDNEXT); f != nullptr; f = ::GetWindow(f, GW_HWNDNEXT))
        if (NimmtEingaben(f))
            return f;
    for (HWND f = ::GetWindow(form, GW_CHILD); f != nullptr && f != von;
         f = ::GetWindow(f, GW_HWNDNEXT))
        if (NimmtEingaben(f))
            return f;
    // The first in tab order, past the label that names it.
    for (HWND f = ::GetWindow(form, GW_CHILD); f != nullptr; f = ::GetWindow(f, GW_HWNDNEXT))
        if ((::GetWindowLongW(f, GWL_STYLE) & WS_TABSTOP) != 0)
            return f;
    return ::GetWindow(form, GW_CHILD);
}

} // namespace Win32

namespace {

using namespace Win32;

TForm* FormVon(HWND fenster) {
    return reinterpret_cast<TForm*>(::GetWindowLongPtrW(fenster, GWLP_USERDATA));
}

void FokusSetzen(TFormNativ& nativ) {
    HWND ziel = nativ.Fokus;
    if (ziel == nullptr || !::IsWindowEnabled(ziel))
        ziel = ::GetNextDlgTabItem(nativ.Fenster, nullptr, FALSE);
    if (ziel != nullptr)
        ::SetFocus(ziel);
}

bool FormNachricht(HWND fenster, UINT nachricht, WPARAM w, LPARAM l, LRESULT& ergebnis) {
    TForm* form = FormVon(fenster);
    if (form == nullptr)
        return false;
    auto& nativ = *static_cast<TFormNativ*>(form->Nativ);
    switch (nachricht) {
    case WM_COMMAND: {
        const HWND quelle = reinterpret_cast<HWND>(l);
        auto* control =
            quelle != nullptr
                ? reinterpret_cast<TControl*>(::GetWindowLongPtrW(quelle, GWLP_USERDATA))
                : nullptr;
        if (auto* edit = dynamic_cast<TEdit*>(control); edit != nullptr && HIWORD(w) == EN_CHANGE) {
            std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(quelle)) + 1, L'\0');
            text.resize(static_cast<size_t>(
                ::GetWindowTextW(quelle, text.data(), static_cast<int>(text.size()))));
            edit->TextGeaendert(Schmal(text));
        } else if (auto* knopf = dynamic_cast<TBitBtn*>(control);
                   knopf != nullptr && HIWORD(w) == BN_CLICKED) {
            knopf->Click();
        }
        return true;
    }
    case WM_CLOSE:
        form->Close();
        return true;
    case WM_CTLCOLORSTATIC: {
        const HDC dc = reinterpret_cast<HDC>(w);
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
        ergebnis = reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
        return true;
    }
    case WM_ACTIVATE:
        if (LOWORD(w) == WA_INACTIVE) {
            const HWND fokus = ::GetFocus();
            if (fokus != nullptr && ::IsChild(fenster, fokus))
                nativ.Fokus = fokus;
        } else {
            FokusSetzen(nativ);
        }
        return true;
    case WM_SETFOCUS:
        FokusSetzen(nativ);
        return true;
    case WM_SYSCOMMAND:
        if ((w & 0xFFF0) == SC_MINIMIZE && form == Application->MainForm) {
            AnwendungMinimieren();
            return true;
        }
        return false;
    default:
        return false;
    }
}

LRESULT CALLBACK FormProzedur(HWND fenster, UINT nachricht, WPARAM w, LPARAM l) {
    if (nachricht == WM_NCCREATE) {
        const auto* erstellung = reinterpret_cast<const CREATESTRUCTW*>(l);
        ::SetWindowLongPtrW(fenster, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(erstellung->lpCreateParams));
    }
    if (FormVon(fenster) == nullptr || FormVon(fenster)->Nativ == nullptr)
        return ::DefWindowProcW(fenster, nachricht, w, l);
    return Behandelt(fenster, nachricht, w, l, FormNachricht);
}

// A form designed at one density is scaled to the screen's: the font by the ratio of the
// densities, places and sizes by the ratio of the scaled font's text height to the design's.
struct TMassstab {
    int Zaehler = 1;
    int Nenner = 1;
    int Dichte = 96;
    int Entwurf = 96;
    int operator()(int wert) const { return ::MulDiv(wert, Zaehler, Nenner); }
    int Schrifthoehe(int hoehe) const {
        return Dichte == Entwurf ? hoehe : ::MulDiv(hoehe, Dichte, Entwurf);
    }
};

HFONT SchriftErzeugen(const TFont& schrift, int hoehe) {
    return ::CreateFontW(hoehe, 0, 0, 0, schrift.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                         static_cast<DWORD>(schrift.Charset), OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                         Breit(schrift.Name).c_str());
}

TMassstab MassstabFuer(const TForm& form) {
    TMassstab massstab;
    const HDC bildschirm = ::GetDC(nullptr);
    massstab.Dichte = ::GetDeviceCaps(bildschirm, LOGPIXELSY);
    massstab.Entwurf = form.PixelsPerInch;
    if (massstab.Dichte != massstab.Entwurf) {
        const HFONT schrift = SchriftErzeugen(form.Font, massstab.Schrifthoehe(form.Font.Height));
        const HGDIOBJ alt = ::SelectObject(bildschirm, schrift);
        SIZE groesse{};
        ::GetTextExtentPoint32W(bildschirm, L"0", 1, &groesse);
        ::SelectObject(bildschirm, alt);
        ::DeleteObject(schrift);
        massstab.Zaehler = groesse.cy;
        massstab.Nenner = form.TextHeight;
    }
    ::ReleaseDC(nullptr, bildschirm);
    return massstab;
}

HFONT SchriftFuer(TFormNativ& nativ, const TFont& schrift, int hoehe) {
    HFONT& eintrag = nativ.Schriften[hoehe];
    if (eintrag == nullptr)
        eintrag = SchriftErzeugen(schrift, hoehe);
    return eintrag;
}

void ControlErzeugen(TForm& form, TFormNativ& nativ, TControl& control, int id,
                     const TMassstab& massstab) {
    const wchar_t* klasse = L"STATIC";
    DWORD stil = WS_CHILD | WS_VISIBLE;
    DWORD erweitert = 0;
    std::string text;
    if (auto* edit = dynamic_cast<TEdit*>(&control)) {
        klasse = L"EDIT";
        stil |= WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT | (edit->ReadOnly() ? ES_READONLY : 0);
        erweitert = WS_EX_CLIENTEDGE;
        text = edit->Text();
    } else if (auto* knopf = dynamic_cast<TBitBtn*>(&control)) {
        klasse = L"BUTTON";
        stil |= WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER |
                (knopf->Enabled() ? 0 : WS_DISABLED);
        text = knopf->Caption;
    } else if (auto* label = dynamic_cast<TLabel*>(&control)) {
        stil |= SS_NOPREFIX | (label->WordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP);
        text = label->Caption();
    }
    const HWND fenster = ::CreateWindowExW(
        erweitert, klasse, Breit(text).c_str(), stil, massstab(control.Left), massstab(control.Top),
        massstab(control.Width), massstab(control.Height), nativ.Fenster,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instanz(), nullptr);
    if (fenster == nullptr)
        throw std::runtime_error("CreateWindowEx " + Schmal(klasse, wcslen(klasse)));
    ::SetWindowLongPtrW(fenster, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
    if (dynamic_cast<TLabel*>(&control) != nullptr)
        LabelEinrichten(fenster, text);
    const TFont& schrift = control.WirksameSchrift();
    const int hoehe =
        control.ParentFont ? massstab.Schrifthoehe(form.Font.Height) : massstab(schrift.Height);
    ::SendMessageW(fenster, WM_SETFONT,
                   reinterpret_cast<WPARAM>(SchriftFuer(nativ, schrift, hoehe)), FALSE);
    control.Nativ = fenster;
}

} // namespace

void TForm::NativErzeugen() {
    const std::wstring klasse = Breit(ClassName);
    KlasseAnmelden(klasse.c_str(), FormProzedur);
    auto nativ = std::make_unique<TFormNativ>();
    const TMassstab massstab = MassstabFuer(*this);
    const HWND besitzer = Application->MainForm == this || Application->MainForm == nullptr
                              ? Anwendungsfenster()
                              : Fenster(*Application->MainForm);
    nativ->Fenster = ::CreateWindowExW(
        0, klasse.c_str(), Breit(Caption).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, Left, Top,
        massstab(Width), massstab(Height), besitzer, nullptr, Instanz(), this);
    if (nativ->Fenster == nullptr)
        throw std::runtime_error("CreateWindowEx " + ClassName);

    // Creation order is the order of the tab key, each field just after the label that names
    // it; the IDs follow the order of declaration.
    const auto id = [&](const TControl* control) {
        const auto& k = Components();
        const auto stelle = std::find_if(k.begin(), k.end(), [&](const auto& komponente) {
            return komponente.get() == control;
        });
        return ErsteId + static_cast<int>(stelle - k.begin());
    };
    Nativ = nativ.get();
    try {
        for (TControl* control : Erzeugungsfolge())
            ControlErzeugen(*this, *nativ, *control, id(control), massstab);
    } catch (...) {
        Nativ = nullptr;
        throw;
    }
    nativ.release();
}

void TForm::NativZeigen() {
    const HWND fenster = Win32::Fenster(*this);
    ::ShowWindow(fenster, Application->MainForm == this ? FormZeigeart : SW_SHOWNORMAL);
    FormZeigeart = SW_SHOW;
    ::SetForegroundWindow(fenster);
}

void TForm::NativVerbergen() {
    ::ShowWindow(Win32::Fenster(*this), SW_HIDE);
}

void TForm::NativZerstoeren() {
    auto* nativ = static_cast<TFormNativ*>(Nativ);
    Nativ = nullptr;
    for (const auto& komponente : Components())
        if (auto* control = dynamic_cast<TControl*>(komponente.get()))
            control->Nativ = nullptr;
    delete nativ; // destroys the window and its controls
}

void TForm::PostClose() {
    ::PostMessageW(Win32::Fenster(*this), WM_CLOSE, 0, 0);
}

TControl* TForm::ActiveControl() const {
    const HWND form = Win32::Fenster(*this);
    const HWND fokus = ::GetFocus();
    if (form == nullptr || fokus == nullptr || ::GetParent(fokus) != form)
        return nullptr;
    return reinterpret_cast<TControl*>(::GetWindowLongPtrW(fokus, GWLP_USERDATA));
}

void TForm::FokusGeben(TControl& control) {
    const HWND form = Win32::Fenster(*this);
    const HWND fenster = Win32::Fenster(control);
    if (form == nullptr || fenster == nullptr)
        return;
    ::SetFocus(NimmtEingaben(fenster) ? fenster : NaechstesFokusziel(form, fenster));
}
