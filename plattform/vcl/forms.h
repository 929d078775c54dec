// Forms and the application object that runs them.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "classes.h"
#include "controls.h"
#include "graphics.h"

class Exception;

class TForm : public TObject {
public:
    explicit TForm(std::string className);
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    const std::string ClassName;
    std::string Caption;
    int Left = 0;
    int Top = 0;
    int Width = 0; // outer size, frame and caption bar included
    int Height = 0;
    TColor Color = TColor::clBtnFace;
    TFont Font;
    // The density the form was designed at, and the text height of its font there.
    int PixelsPerInch = 96;
    int TextHeight = 16;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    // Builds the native window and its controls, then runs OnCreate.
    void AfterConstruction();
    // OnShow runs just before the form becomes visible for the first time.
    void Show();
    bool Visible() const { return FVisible; }
    // Asks OnCloseQuery, runs OnClose and hides the form; the main form ends the application.
    void Close();
    // Asks for a Close once the running handler has returned to the message loop.
    void PostClose();
    // The control of this form that has the focus, or none.
    TControl* ActiveControl() const;
    // Gives the focus to control, or, when it takes none, to the next one in tab order that
    // does.
    void FokusGeben(TControl& control);

    // The components in the order they were made, which is their order of declaration.
    const std::vector<std::unique_ptr<TComponent>>& Components() const { return FComponents; }
    // The controls in the order their native windows are made, which is the order of the tab
    // key: those that take the focus by TabOrder, each just after the labels that name it
    // (TLabel::FocusControl), then the others in the order of declaration.
    std::vector<TControl*> Erzeugungsfolge() const;
    template <class T> T* Neu(const std::string& name) {
        static_assert(std::is_base_of_v<TComponent, T>);
        FComponents.push_back(std::make_unique<T>(*this, name));
        return static_cast<T*>(FComponents.back().get());
    }

    void* Nativ = nullptr; // the platform's window; opaque here

private:
    void NativErzeugen();
    void NativZeigen();
    void NativVerbergen();
    void NativZerstoeren();
    std::vector<std::unique_ptr<TComponent>> FComponents;
    bool FVisible = false;
    bool FShown = false;
};

class TApplication : public TObject {
public:
    TApplication();
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The name of the program's own file: folder dropped, cut at its first ".", and every
    // character after the first in lower case.
    std::string Title;
    TForm* MainForm = nullptr;
    bool Terminated = false;

    // Creates a form, which the application owns; the first one becomes the main form.
    template <class T> void CreateForm(T*& referenz) {
        static_assert(std::is_base_of_v<TForm, T>);
        FForms.push_back(std::make_unique<T>());
        referenz = static_cast<T*>(FForms.back().get());
        if (MainForm == nullptr)
            MainForm = referenz;
        referenz->AfterConstruction();
    }

    // Shows the main form and dispatches messages until the application terminates.
    void Run();
    // Dispatches every waiting message, then returns. A quit only marks Terminated.
    void ProcessMessages();
    // The same for a loop that must not meet the user's input unprepared: input (mouse,
    // keyboard) stays waiting, unless some waits when this is called; then vorEingaben runs
    // first and everything is dispatched.
    void ProcessMessages(const std::function<void()>& vorEingaben);
    // Milliseconds from some moment on, for how long something lasts; wraps after 49 days.
    uint32_t Millisekunden() const;
    void Terminate();

    // The error box: caption Title, the message with a "." where its last character is
    // above ".", a stop sign and OK. The tool's windows take no input while it is up.
    void ShowException(const Exception& e);
    // Runs one event handler; whatever it raises ends there and is shown in the error box.
    void Behandeln(const std::function<void()>& handler) noexcept;
    // Runs danach once the handler that is running has ended, its error box closed by the
    // user included; at once when no handler runs.
    void Danach(std::function<void()> danach);

private:
    void NativFehlerbox(const std::string& text);
    void NativEnde();
    static std::string NativProgrammpfad();
    std::vector<std::unique_ptr<TForm>> FForms;
    int FTiefe = 0; // how many handlers run, one inside the other
    std::vector<std::pair<int, std::function<void()>>> FDanach; // by the depth they wait for
};

// The one application object of the running program.
extern TApplication* Application;

// A failure before the message loop runs, in a box of the platform's own.
void StartfehlerMelden(const std::string& text);

// The text of the error box for a message.
std::string FehlerboxText(const std::string& message);
// The application's title for the path of its program file.
std::string TitelAusProgrammname(const std::string& pfad);
