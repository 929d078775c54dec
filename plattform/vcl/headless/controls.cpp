#include "buttons.h"
#include "headless.h"
#include "stdctrls.h"

// Without a screen the portable state is all there is; what would reach the window system
// about the controls' states is recorded for the tests.
void TEdit::NativText(const std::string&) {}
void TLabel::NativCaption() {}

void TEdit::NativReadOnly() {
    Headless::Umschaltungen().push_back(Name + (ReadOnly() ? " nur lesen" : " beschreibbar"));
}
void TBitBtn::NativEnabled() {
    Headless::Umschaltungen().push_back(Name + (Enabled() ? " an" : " aus"));
}
