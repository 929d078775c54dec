#include "konsole.h"

#include <windows.h>

#include <algorithm>
#include <iostream>
#include <streambuf>

#include "abwurf.h"
#include "befehle.h"
#include "eafehler.h"
#include "win32/breit.h"
#include "zeichen.h"

namespace {

// Writes UTF-8 into a console window in UTF-16, so that every name shows as it is, whatever
// the console's code page. A sequence cut at the end of the buffer waits for its rest.
class TKonsolenPuffer final : public std::streambuf {
public:
    explicit TKonsolenPuffer(HANDLE konsole) : FKonsole(konsole) {}

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof())
            FText += static_cast<char>(c);
        if (FText.size() >= 4096)
            Schreiben(false);
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        FText.append(s, static_cast<size_t>(n));
        if (FText.size() >= 4096)
            Schreiben(false);
        return n;
    }
    int sync() override {
        Schreiben(true);
        return 0;
    }

private:
    void Schreiben(bool alles) {
        size_t ende = FText.size();
        if (!alles) {
            // Back to the start of the last sequence, which may be incomplete.
            while (ende > 0 && (static_cast<unsigned char>(FText[ende - 1]) & 0xC0) == 0x80)
                --ende;
            if (ende > 0 && static_cast<unsigned char>(FText[ende - 1]) >= 0xC0)
                --ende;
        }
        const std::wstring breit = Breit(FText.substr(0, ende));
        DWORD geschrieben = 0;
        ::WriteConsoleW(FKonsole, breit.data(), static_cast<DWORD>(breit.size()), &geschrieben,
                        nullptr);
        FText.erase(0, ende);
    }

    HANDLE FKonsole;
    std::string FText;
};

bool IstKonsole(DWORD welche) {
    DWORD modus = 0;
    return ::GetConsoleMode(::GetStdHandle(welche), &modus) != 0;
}

std::ostream& Ausgabe(DWORD welche, std::ostream& umgeleitet) {
    if (!IstKonsole(welche))
        return umgeleitet; // a file or a pipe gets the UTF-8 bytes
    static TKonsolenPuffer puffer[2] = {TKonsolenPuffer(::GetStdHandle(STD_OUTPUT_HANDLE)),
                                        TKonsolenPuffer(::GetStdHandle(STD_ERROR_HANDLE))};
    static std::ostream ausgaben[2] = {std::ostream(&puffer[0]), std::ostream(&puffer[1])};
    return ausgaben[welche == STD_OUTPUT_HANDLE ? 0 : 1];
}

// The names an argument with * or ? stands for, as Windows programs expand them for
// themselves (the console passes them on as typed): the folder part as written, the names
// the system finds there in name order, "." and ".." left out. Where nothing matches, the
// argument stays as it is, and the companion reports it.
std::vector<std::wstring> Erweitert(const std::wstring& argument) {
    const size_t trenner = argument.find_last_of(L"\\/:");
    const std::wstring ordner =
        trenner == std::wstring::npos ? L"" : argument.substr(0, trenner + 1);
    if (argument.find_first_of(L"*?") == std::wstring::npos || argument[0] == L'-' ||
        ordner.find_first_of(L"*?") != std::wstring::npos)
        return {argument};
    std::vector<std::wstring> namen;
    WIN32_FIND_DATAW daten;
    const HANDLE suche = ::FindFirstFileW(argument.c_str(), &daten);
    if (suche != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = daten.cFileName;
            if (name != L"." && name != L"..")
                namen.push_back(name);
        } while (::FindNextFileW(suche, &daten));
        ::FindClose(suche);
    }
    if (namen.empty())
        return {argument};
    std::sort(namen.begin(), namen.end(), [](const std::wstring& a, const std::wstring& b) {
        return ::lstrcmpiW(a.c_str(), b.c_str()) < 0;
    });
    for (std::wstring& name : namen)
        name = ordner + name;
    return namen;
}

// The next key pressed in the console, its character; -1 when the console cannot be read.
int Taste() {
    const HANDLE eingabe = ::GetStdHandle(STD_INPUT_HANDLE);
    for (;;) {
        INPUT_RECORD ereignis;
        DWORD gelesen = 0;
        if (!::ReadConsoleInputW(eingabe, &ereignis, 1, &gelesen) || gelesen == 0)
            return -1;
        if (ereignis.EventType == KEY_EVENT && ereignis.Event.KeyEvent.bKeyDown &&
            ereignis.Event.KeyEvent.uChar.UnicodeChar != 0)
            return ereignis.Event.KeyEvent.uChar.UnicodeChar;
    }
}

} // namespace

std::ostream& Standardausgabe() {
    return Ausgabe(STD_OUTPUT_HANDLE, std::cout);
}

std::ostream& Fehlerausgabe() {
    return Ausgabe(STD_ERROR_HANDLE, std::cerr);
}

int FehlerausgabeSpalten() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info))
        return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

bool StandardausgabeAmTerminal() {
    return IstKonsole(STD_OUTPUT_HANDLE);
}

bool StandardeingabeLesen(char* ziel, size_t groesse, size_t& gelesen, std::string& fehler) {
    DWORD n = 0;
    gelesen = 0;
    if (!::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), ziel, static_cast<DWORD>(groesse), &n,
                    nullptr)) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_BROKEN_PIPE) // the writing end closed: all there is
            return true;
        fehler = "-: " + EAFehlerText(static_cast<int>(code));
        return false;
    }
    gelesen = n;
    return true;
}

// The wide entry: the arguments come as the system holds them, in UTF-16, never mapped to
// the ANSI code page; wildcards expanded here, as the console leaves them to the program.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> argumente;
    for (int i = 1; i < argc; ++i)
        for (const std::wstring& name : Erweitert(argv[i]))
            argumente.push_back(Schmal(name.data(), name.size()));
    // A console that holds this process alone was made for it: Explorer started it.
    DWORD prozesse[2];
    if (VomExplorer(::GetConsoleProcessList(prozesse, 2), argumente)) {
        const TKonsole konsole{Standardausgabe(), Fehlerausgabe(), 0, true, StandardeingabeLesen};
        const int code = Abwurf(argumente, konsole, Taste);
        Standardausgabe().flush();
        return code;
    }
    return XelqCliStarten(argumente);
}
