#include "forms.h"

#include <algorithm>
#include <climits>
#include <new>

#include "exceptions.h"
#include "stdctrls.h"
#include "zeichen.h"

TApplication* Application = nullptr;

TForm::TForm(std::string className) : ClassName(std::move(className)) {}

TForm::~TForm() {
    NativZerstoeren();
    FComponents.clear();
}

void TForm::AfterConstruction() {
    NativErzeugen();
    // A failure of OnCreate is shown like that of any other handler.
    Application->Behandeln([this] {
        if (OnCreate)
            OnCreate(this);
    });
}

std::vector<TControl*> TForm::Erzeugungsfolge() const {
    std::vector<TControl*> controls;
    for (const auto& komponente : Components())
        if (auto* control = dynamic_cast<TControl*>(komponente.get()))
            controls.push_back(control);
    std::stable_sort(controls.begin(), controls.end(), [](const TControl* a, const TControl* b) {
        const int ta = a->TabOrder < 0 ? INT_MAX : a->TabOrder;
        const int tb = b->TabOrder < 0 ? INT_MAX : b->TabOrder;
        return ta < tb;
    });
    const auto benannt = [&](const TControl* c) {
        const auto* label = dynamic_cast<const TLabel*>(c);
        return label != nullptr && label->FocusControl != nullptr &&
               std::find(controls.begin(), controls.end(), label->FocusControl) != controls.end();
    };
    std::vector<TControl*> folge;
    for (TControl* control : controls) {
        if (benannt(control))
            continue; // made with the control it names
        for (TControl* label : controls)
            if (benannt(label) && static_cast<TLabel*>(label)->FocusControl == control)
                folge.push_back(label);
        folge.push_back(control);
    }
    return folge;
}

void TForm::Show() {
    if (!FShown) {
        FShown = true;
        Application->Behandeln([this] {
            if (OnShow)
                OnShow(this);
        });
    }
    FVisible = true;
    NativZeigen();
}

void TForm::Close() {
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    if (!canClose)
        return;
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == TCloseAction::caNone)
        return;
    FVisible = false;
    NativVerbergen();
    if (Application->MainForm == this)
        Application->Terminate();
}

TApplication::TApplication() : Title(TitelAusProgrammname(NativProgrammpfad())) {
    Application = this;
}

TApplication::~TApplication() {
    FForms.clear();
    NativEnde();
    if (Application == this)
        Application = nullptr;
}

void TApplication::ShowException(const Exception& e) {
    NativFehlerbox(FehlerboxText(e.Message()));
}

void TApplication::Behandeln(const std::function<void()>& handler) noexcept {
    const auto zeigen = [this](const Exception& e) {
        try {
            ShowException(e);
        } catch (...) {
            // Nothing more to show it with; the loop goes on.
        }
    };
    ++FTiefe;
    try {
        handler();
    } catch (const Exception& e) {
        zeigen(e);
    } catch (const std::bad_alloc&) {
        zeigen(EOutOfMemory());
    } catch (const std::exception& e) {
        zeigen(Exception(e.what()));
    } catch (...) {
        zeigen(Exception(""));
    }
    // What the handler left for afterwards, now that it and its error box are done.
    std::vector<std::function<void()>> jetzt;
    for (auto it = FDanach.begin(); it != FDanach.end();) {
        if (it->first >= FTiefe) {
            jetzt.push_back(std::move(it->second));
            it = FDanach.erase(it);
        } else {
            ++it;
        }
    }
    --FTiefe;
    for (auto& danach : jetzt)
        Behandeln(danach);
}

void TApplication::Danach(std::function<void()> danach) {
    if (FTiefe == 0)
        Behandeln(danach);
    else
        FDanach.emplace_back(FTiefe, std::move(danach));
}

std::string FehlerboxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

namespace {

// The lower-case letter of every upper-case letter that Windows-1252 has; anything else stays.
uint32_t Klein(uint32_t zeichen) {
    if ((zeichen >= 'A' && zeichen <= 'Z') ||
        (zeichen >= 0xC0 && zeichen <= 0xDE && zeichen != 0xD7))
        return zeichen + 32;
    switch (zeichen) {
    case 0x0160: // Š
    case 0x0152: // Œ
    case 0x017D: // Ž
        return zeichen + 1;
    case 0x0178: // Ÿ
        return 0x00FF;
    default:
        return zeichen;
    }
}

} // namespace

std::string TitelAusProgrammname(const std::string& pfad) {
    const size_t trenner = pfad.find_last_of("\\/:");
    std::string name = trenner == std::string::npos ? pfad : pfad.substr(trenner + 1);
    name = name.substr(0, name.find('.'));
    std::string titel;
    for (size_t i = 0; i < name.size();) {
        uint32_t zeichen = 0;
        const size_t n = ZeichenLesen(name, i, zeichen, true);
        if (n == 0) {
            titel += name[i++]; // a byte of a name that is no UTF-8 stays as it is
            continue;
        }
        if (i == 0)
            titel.append(name, 0, n);
        else
            ZeichenAnhaengen(titel, Klein(zeichen));
        i += n;
    }
    return titel;
}
