#include "xelqkorr.h"

#include "plattform/dateisystem.h"
#include "plattform/konvertierung.h"
#include "texte.h"

TXELQdelay* XELQdelay = nullptr;

namespace {

enum class TArt { Edit, Label, Button };

// The window as it was designed, at 120 pixels per inch: the components in the order of
// their declaration. Font 0 is the window's; a number is the height of a font of its own.
struct TEntwurf {
    const char* name;
    TArt art;
    const char* text;
    int left, top, width, height;
    int schrift;
    int tab; // -1: takes no focus
    bool umbrechen;
};

// clang-format off
const TEntwurf Entwurf[] = {
    // name         kind          text                  left  top  width height font  tab  wrap
    {"PName",      TArt::Edit,   "PName",               112,  20,  337,  28,    0,   0, false},
    {"Label1",     TArt::Label,  Texte::Programm,        16,  24,   97,  20,    0,  -1, false},
    {"Auswertung", TArt::Button, Texte::Auswertung,     112,  66,  161,  25,    0,   1, false},
    {"Korrigier",  TArt::Button, Texte::Korrigieren,    112, 112,  161,  25,  -17,   2, false},
    {"Label2",     TArt::Label,  Texte::Routine,         11,  77,  113,  57,  -13,  -1, true},
    {"ErgLabel",   TArt::Label,  Texte::Ergebnis,       288,  67,  289,  37,  -13,  -1, true},
    {"Divisor",    TArt::Edit,   "Divisor",             432, 112,   57,  28,    0,   3, false},
    {"Label4",     TArt::Label,  Texte::NeuerDivisor,   288, 114,  137,  20,    0,  -1, false},
    {"Label5",     TArt::Label,  Texte::Zulaessig,      503, 114,   76,  34,  -12,  -1, true},
    {"BitBtn3",    TArt::Button, Texte::Oeffnen,        464,  24,  113,  25,    0,   4, false},
};
// clang-format on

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

} // namespace

// While a loop of the engine runs, the window takes no second analysis or correction, no new
// path or divisor, and holds back a request to close: the image must stay as it is.
class TXELQdelay::TLaufSperre {
public:
    explicit TLaufSperre(TXELQdelay& fenster) : F(fenster) {
        F.FLaeuft = true;
        F.Verfuegbarkeit();
    }
    ~TLaufSperre() {
        F.FLaeuft = false;
        F.Verfuegbarkeit();
        if (F.FSchliessenAngefordert) {
            F.FSchliessenAngefordert = false;
            F.PostClose();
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

    TControl* komponenten[std::size(Entwurf)];
    for (size_t i = 0; i < std::size(Entwurf); ++i) {
        const TEntwurf& e = Entwurf[i];
        switch (e.art) {
        case TArt::Edit: {
            auto* edit = Bauen<TEdit>(*this, e);
            edit->SetText(e.text);
            komponenten[i] = edit;
            break;
        }
        case TArt::Label: {
            auto* label = Bauen<TLabel>(*this, e);
            label->SetCaption(e.text);
            label->WordWrap = e.umbrechen;
            komponenten[i] = label;
            break;
        }
        case TArt::Button:
            komponenten[i] = Bauen<TBitBtn>(*this, e);
            static_cast<TBitBtn*>(komponenten[i])->Caption = e.text;
            break;
        }
    }
    PName = static_cast<TEdit*>(komponenten[0]);
    Label1 = static_cast<TLabel*>(komponenten[1]);
    Auswertung = static_cast<TBitBtn*>(komponenten[2]);
    Korrigier = static_cast<TBitBtn*>(komponenten[3]);
    Label2 = static_cast<TLabel*>(komponenten[4]);
    ErgLabel = static_cast<TLabel*>(komponenten[5]);
    Divisor = static_cast<TEdit*>(komponenten[6]);
    Label4 = static_cast<TLabel*>(komponenten[7]);
    Label5 = static_cast<TLabel*>(komponenten[8]);
    BitBtn3 = static_cast<TBitBtn*>(komponenten[9]);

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
    Auswertung->SetEnabled(!FLaeuft && FAuswertungMoeglich);
    Korrigier->SetEnabled(!FLaeuft && FKorrigierbar);
    BitBtn3->SetEnabled(!FLaeuft);
    PName->SetReadOnly(FLaeuft);
    Divisor->SetReadOnly(FLaeuft);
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
    if (Bild.Einlesen(PName->Text(), *this))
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
    const std::string name = PName->Text();
    Bild.Eintragen(v);
    Bild.Zurueckschreiben(name, *this);
}

void TXELQdelay::FormClose(TObject*, TCloseAction&) {
    Bild.Freigeben();
}

void TXELQdelay::Zeigen(const std::string& text) {
    ErgLabel->SetCaption(text);
}

void TXELQdelay::NachrichtenVerarbeiten() {
    Application->ProcessMessages();
}

void TXELQdelay::KorrigierenAnbieten() {
    if (FPfadStand == FPfadStandDerAuswertung)
        FKorrigierbar = true;
    Verfuegbarkeit();
}
