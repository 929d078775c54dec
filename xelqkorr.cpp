#include "xelqkorr.h"

#include <type_traits>
#include <variant>

#include "dateinamen.h"
#include "engine_texte.h"
#include "konvertierung.h"
#include "texte.h"

TXELQdelay* XELQdelay = nullptr;

namespace {

// A component of the design: the member it is bound to, which also gives its kind.
using TGlied = std::variant<TEdit * TXELQdelay::*, TLabel * TXELQdelay::*, TBitBtn * TXELQdelay::*>;

// The window as it was designed, at 120 pixels per inch: the components in the order of
// their declaration. Font 0 is the window's; a number is the height of a font of its own.
struct TEntwurf {
    const char* name;
    TGlied glied;
    TText text;
    int left, top, width, height;
    int schrift;
    int tab; // -1: takes no focus
    bool umbrechen;
};

// The name and the member from one word, so that the two cannot part.
#define KOMPONENTE(name) #name, &TXELQdelay::name

// clang-format off
const TEntwurf Entwurf[] = {
    // component               text                  left  top  width height font  tab  wrap
    {KOMPONENTE(PName),      "PName",               112,  20,  337,  28,    0,   0, false},
    {KOMPONENTE(Label1),     Texte::Programm,        16,  24,   97,  20,    0,  -1, false},
    {KOMPONENTE(Auswertung), Texte::Auswertung,     112,  66,  161,  25,    0,   1, false},
    {KOMPONENTE(Korrigier),  Texte::Korrigieren,    112, 112,  161,  25,  -17,   2, false},
    {KOMPONENTE(Label2),     Texte::Routine,         11,  77,  113,  57,  -13,  -1, true},
    {KOMPONENTE(ErgLabel),   Texte::Ergebnis,       288,  67,  289,  37,  -13,  -1, true},
    {KOMPONENTE(Divisor),    "Divisor",             432, 112,   57,  28,    0,   3, false},
    {KOMPONENTE(Label4),     Texte::NeuerDivisor,   288, 114,  137,  20,    0,  -1, false},
    {KOMPONENTE(Label5),     Texte::Zulaessig,      503, 114,   76,  34,  -12,  -1, true},
    {KOMPONENTE(BitBtn3),    Texte::Oeffnen,        464,  24,  113,  25,    0,   4, false},
};
// clang-format on

#undef KOMPONENTE

template <class T> T* Bauen(TForm& form, const TEntwurf& e) {
    T* k = form.Neu<T>(e.name);
    k->Left = e.left;
    k->Top = e.top;
    k->Width = e.width;
    k->Height = e.height;
    k->TabOrder = e.tab;
    if (e.schrift != 0) {
        k->ParentFont = false;
        k->Font.Height = e.schrift;
    }
    return k;
}

void Beschriften(TEdit& edit, const TEntwurf& e) {
    edit.SetText(e.text);
}
void Beschriften(TLabel& label, const TEntwurf& e) {
    label.SetCaption(e.text);
    label.WordWrap = e.umbrechen;
}
void Beschriften(TBitBtn& knopf, const TEntwurf& e) {
    knopf.Caption = e.text;
}

} // namespace

// While a loop of the engine runs, the window takes no second analysis or correction, no new
// path or divisor, and holds back a request to close: the image must stay as it is. The
// handlers refuse to start anything meanwhile, and the user's input meets controls that are
// unavailable and edits that are read-only. Most runs are over in a few milliseconds: they
// change no control, which would cost more than the run, unless input comes in; that makes
// the controls unavailable before it is dispatched. So does a run that lasts, which shows
// that it runs.
class TXELQdelay::TLaufSperre {
public:
    explicit TLaufSperre(TXELQdelay& fenster) : F(fenster) {
        F.FLaeuft = true;
        F.FLaufBeginn = Application->Millisekunden();
    }
    ~TLaufSperre() {
        const bool gesperrt = F.FGesperrt;
        F.FLaeuft = false;
        F.FGesperrt = false;
        F.Verfuegbarkeit();
        // The focus that the unavailable controls moved goes back, unless the user moved it
        // meanwhile: a run leaves the focus as it would have without them.
        if (gesperrt && F.FFokusVorDerSperre != nullptr && F.ActiveControl() == F.FFokusInDerSperre)
            F.FokusGeben(*F.FFokusVorDerSperre);
        if (F.FSchliessenAngefordert) {
            // Only once the handler has ended: were it failing, the close must not take its
            // error box away before the user has read it.
            F.FSchliessenAngefordert = false;
            TXELQdelay& fenster = F;
            Application->Danach([&fenster] { fenster.PostClose(); });
        }
    }
    TLaufSperre(const TLaufSperre&) = delete;
    TLaufSperre& operator=(const TLaufSperre&) = delete;

private:
    TXELQdelay& F;
};

TXELQdelay::TXELQdelay() : TForm("TXELQdelay") {
    Caption = Texte::FensterTitel;
    Left = 304;
    Top = 202;
    Width = 597;
    Height = 182;
    Color = TColor::clBtnFace;
    Font = TFont{"MS Sans Serif", -17, true, TColor::clWindowText, 1};
    PixelsPerInch = 120;
    TextHeight = 20;

    for (const TEntwurf& e : Entwurf)
        std::visit(
            [&](auto glied) {
                using T = std::remove_pointer_t<std::remove_reference_t<decltype(this->*glied)>>;
                T* komponente = Bauen<T>(*this, e);
                Beschriften(*komponente, e);
                this->*glied = komponente;
            },
            e.glied);
    // The captions name their fields, for the system and a screen reader.
    Label1->FocusControl = PName;
    Label4->FocusControl = Divisor;

    OpenDialog1 = Neu<TOpenDialog>("OpenDialog1");
    OpenDialog1->Title = Texte::DialogTitel;
    OpenDialog1->Filter = Texte::DialogFilter;
    OpenDialog1->FilterIndex = 1;
    OpenDialog1->DefaultExt = Texte::DialogEndung;
    OpenDialog1->InitialDir = Texte::DialogOrdner;
    OpenDialog1->Options = ofHideReadOnly | ofPathMustExist | ofFileMustExist | ofEnableSizing;

    // The events are wired after the texts were loaded: loading is no change.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject*, bool& canClose) {
        if (FLaeuft) {
            canClose = false;
            FSchliessenAngefordert = true;
        }
    };
    PName->OnChange = [this](TObject* s) { PNameChange(s); };
    Auswertung->OnClick = [this](TObject* s) { AuswertungClick(s); };
    Korrigier->OnClick = [this](TObject* s) { KorrigierClick(s); };
    BitBtn3->OnClick = [this](TObject* s) { BitBtn3Click(s); };
}

void TXELQdelay::Verfuegbarkeit() {
    // The edits first: a button that becomes unavailable hands the focus to the next control
    // that takes input, and that depends on whether the edits may be written.
    PName->SetReadOnly(FGesperrt);
    Divisor->SetReadOnly(FGesperrt);
    Auswertung->SetEnabled(!FGesperrt && FAuswertungMoeglich);
    Korrigier->SetEnabled(!FGesperrt && FKorrigierbar);
    BitBtn3->SetEnabled(!FGesperrt);
}

void TXELQdelay::Sperren() {
    FFokusVorDerSperre = ActiveControl();
    FGesperrt = true;
    Verfuegbarkeit();
    FFokusInDerSperre = ActiveControl();
}

void TXELQdelay::FormCreate(TObject*) {
    Bild.Leeren();
}

void TXELQdelay::FormShow(TObject*) {
    PName->SetText("");
    Divisor->SetText(Texte::VorschlagDivisor);
    FAuswertungMoeglich = false;
    FKorrigierbar = false;
    Verfuegbarkeit();
}

void TXELQdelay::PNameChange(TObject*) {
    ++FPfadStand;
    FAuswertungMoeglich = DateiVorhanden(PName->Text());
    FKorrigierbar = false;
    Verfuegbarkeit();
}

void TXELQdelay::BitBtn3Click(TObject*) {
    if (FLaeuft)
        return;
    if (OpenDialog1->Execute())
        PName->SetText(OpenDialog1->FileName);
}

void TXELQdelay::AuswertungClick(TObject*) {
    if (FLaeuft)
        return;
    FKorrigierbar = false;
    TLaufSperre sperre(*this);
    FPfadStandDerAuswertung = FPfadStand;
    // The name Windows means ("PROG.EXE." opens PROG.EXE): the backup is named after it, and
    // the correction works on it even if the current folder changes meanwhile.
    FAusgewertet = SystemName(PName->Text());
    if (Bild.Einlesen(FAusgewertet, *this))
        Bild.Durchsuchen(*this);
}

void TXELQdelay::KorrigierClick(TObject*) {
    if (FLaeuft || !FKorrigierbar)
        return;
    const int32_t zahl = StrToInt(Divisor->Text());
    const auto v = static_cast<uint16_t>(static_cast<uint32_t>(zahl));
    if (v <= 54) {
        ErgLabel->SetCaption(Texte::UnzulaessigerDivisor);
        return;
    }
    // From here on the image no longer matches the disk, whatever happens.
    FKorrigierbar = false;
    TLaufSperre sperre(*this);
    Bild.Eintragen(v);
    Bild.Zurueckschreiben(FAusgewertet, *this);
}

void TXELQdelay::FormClose(TObject*, TCloseAction&) {
    Bild.Freigeben();
}

void TXELQdelay::Zeigen(const std::string& text) {
    ErgLabel->SetCaption(text);
}

void TXELQdelay::NachrichtenVerarbeiten() {
    if (FGesperrt) {
        Application->ProcessMessages();
        return;
    }
    if (Application->Millisekunden() - FLaufBeginn >= SperreNach) {
        Sperren();
        Application->ProcessMessages();
        return;
    }
    Application->ProcessMessages([this] { Sperren(); });
}

void TXELQdelay::KorrigierenAnbieten() {
    if (FPfadStand == FPfadStandDerAuswertung)
        FKorrigierbar = true;
    Verfuegbarkeit();
}
